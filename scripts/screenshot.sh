#!/usr/bin/env bash
# Starts Quimbrell under a virtual X server with a Russian locale, loads the
# one-link example (F4, answered "Да"), calculates (F9) and saves a picture
# of the main window as a PNG.
#   usage: scripts/screenshot.sh [output.png] [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/quimbrell-window.png}")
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

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name 'Quimbrell' 2>/dev/null | head -n1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "the main window did not appear" >&2; exit 1; }

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key F4      # one-link example: asks first
sleep 0.5
xdotool key Return  # "Да" is the default answer
sleep 0.5
xdotool windowfocus --sync "$window"   # no window manager hands the focus back
xdotool key F9      # calculate
sleep 0.5
xdotool mousemove --window "$window" 100 60   # over the schematic: its hint in the status bar
sleep 0.5
import -window "$window" "$out"
echo "$out"
