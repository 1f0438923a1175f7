#!/usr/bin/env bash
# Starts Quimbrell under a virtual X server with a Russian locale, opens the
# About dialog (Ctrl+F1), waits for its clock to show the time, rests the
# pointer on the site link and saves a picture of the dialog as a PNG, and one
# of the whole screen (the link's hint shows in the main window's status bar).
#   usage: scripts/screenshot-about.sh [output.png] [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/quimbrell-about.png}")
build=${2:-build}
program="$build/src/app/quimbrell"

if [[ "${QUIMBRELL_SCREENSHOT_INSIDE:-}" != 1 ]]; then
  if [[ ! -x "$program" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target quimbrell
  fi
  mkdir -p "$(dirname "$out")"
  QUIMBRELL_SCREENSHOT_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out" "$build"
fi

locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && locale=ru_RU.UTF-8
LC_ALL=$locale "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Waits for a visible window whose title matches and prints its id.
wait_for_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "the window \"$1\" did not appear" >&2
  return 1
}

window=$(wait_for_window '^Расчёт')
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+F1
dialog=$(wait_for_window '^О программе$')
xdotool windowfocus --sync "$dialog"
sleep 1.5   # the clock shows "Время" for its first second, then the time
xdotool mousemove --window "$dialog" 268 256   # over the site link: its hint
sleep 0.5
import -window "$dialog" "$out"
import -window root "${out%.png}-screen.png"
echo "$out"
echo "${out%.png}-screen.png"
