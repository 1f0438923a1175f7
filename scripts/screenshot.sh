#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts Quimbrell under a virtual X server with a Russian locale and saves a
# picture (PNG) of one of its windows:
#   main   loads the one-link example (F4, answered "Да"), calculates (F9),
#          rests the pointer on the schematic and takes the main window;
#   about  opens the About dialog (Ctrl+F1), waits for its clock to show the
#          time, rests the pointer on the site link and takes the dialog, and
#          the whole screen beside it (the link's hint in the main status bar);
#   analysis  loads the three-link example (F6, answered "Да"), calculates
#          (F9), opens the analysis window (F7), rests the pointer on its
#          plot and takes that window;
#   values  the same, then the window enlarged and its tab "Номиналы" (Ctrl+Tab).
# In a light palette (Qt's own), or in a dark one: the dark GTK theme
# Adwaita:dark handed to Qt by its GTK platform theme, as on a dark desktop.
#   usage: scripts/screenshot.sh [main|about|analysis|values] [output.png] [build directory] [light|dark]
set -euo pipefail
cd "$(dirname "$0")/.."
view=${1:-main}
out=$(realpath -m "${2:-build/quimbrell-$view.png}")
build=${3:-build}
palette=${4:-light}
program="$build/src/app/quimbrell"
usage="usage: $0 [main|about|analysis|values] [output.png] [build directory] [light|dark]"
[[ $view == main || $view == about || $view == analysis || $view == values ]] || { echo "$usage" >&2; exit 2; }
[[ $palette == light || $palette == dark ]] || { echo "$usage" >&2; exit 2; }

if [[ "${QUIMBRELL_SCREENSHOT_INSIDE:-}" != 1 ]]; then
  if [[ ! -x "$program" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target quimbrell
  fi
  mkdir -p "$(dirname "$out")"
  QUIMBRELL_SCREENSHOT_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$view" "$out" "$build" "$palette"
fi

locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && locale=ru_RU.UTF-8
if [[ $palette == dark ]]; then
  if [[ ! -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ]] &&
     ! compgen -G '/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so' >/dev/null; then
    echo "the dark palette needs Qt's GTK platform theme (qt6-gtk-platformtheme, see scripts/deps.sh)" >&2
    exit 1
  fi
  export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
else
  unset QT_QPA_PLATFORMTHEME GTK_THEME
fi
# Windows at their first-run size and place, whatever the user's settings say.
settings=$(mktemp -d)
LC_ALL=$locale XDG_CONFIG_HOME=$settings "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$settings"' EXIT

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

if [[ $view == main ]]; then
  xdotool key F4      # one-link example: asks first
  sleep 0.5
  xdotool key Return  # "Да" is the default answer
  sleep 0.5
  xdotool key F9      # calculate
  sleep 0.5
  xdotool mousemove --window "$window" 100 60   # over the schematic: its hint in the status bar
  sleep 0.5
  import -window "$window" "$out"
elif [[ $view == analysis || $view == values ]]; then
  xdotool key F6      # three-link example: asks first
  sleep 0.5
  xdotool key Return  # "Да"
  sleep 0.5
  xdotool key F9      # calculate
  sleep 0.5
  xdotool key F7      # the analysis window
  analysis=$(wait_for_window '^Анализ фильтра')
  xdotool windowfocus --sync "$analysis"
  sleep 0.5
  if [[ $view == values ]]; then
    xdotool windowsize --sync "$analysis" 1000 1000
    sleep 0.5
    xdotool key ctrl+Tab   # "АЧХ" to "Номиналы"
  else
    xdotool mousemove --window "$analysis" 420 300   # over the plot: the readout under it
  fi
  sleep 0.5
  import -window "$analysis" "$out"
else
  xdotool key ctrl+F1
  dialog=$(wait_for_window '^О программе$')
  xdotool windowfocus --sync "$dialog"
  sleep 1.5   # the clock shows "Время" for its first second, then the time
  xdotool mousemove --window "$dialog" 268 256   # over the site link: its hint
  sleep 0.5
  import -window "$dialog" "$out"
  import -window root "${out%.png}-screen.png"
  echo "${out%.png}-screen.png"
fi
echo "$out"
