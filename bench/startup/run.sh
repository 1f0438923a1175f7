#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up benchmark: process start to the first paint of the main window
# and peak memory, against a bare Qt window, both under one virtual X server;
# then the analysis window's first opening and its repaint after Calculate.
# The server runs with -noreset, as a desktop's does: otherwise it resets
# after every client that leaves (tens of milliseconds), and that wait, added
# to both programs, hides part of the difference between them.
#   usage: bench/startup/run.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-20}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIMBRELL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target startup_bare_window startup_quimbrell startup_analysis_window >/dev/null
locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && locale=ru_RU.UTF-8
export LC_ALL=$locale QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
  python3 bench/startup/measure.py "$build/bench/startup/startup_bare_window" \
  "$build/bench/startup/startup_quimbrell" "$runs"
# The window remembers its place: here in a folder of its own, not the user's.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
XDG_CONFIG_HOME=$settings xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 bench/startup/analysis_window.py "$build/src/app/startup_analysis_window" "$runs"
