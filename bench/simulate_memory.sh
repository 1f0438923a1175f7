#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory and time of the largest answer --simulate gives: fifty links
# at a 1.2 MHz ripple, 400 000 points of 52 curves, about 410 MB of JSON on
# standard output and 390 MB of CSV. The answer is streamed, so the peak is
# the curves themselves (52 x 400 000 doubles) and ngspice's own copy while
# it runs, not the texts.
#
#   bash bench/simulate_memory.sh [BUILD_DIR] [RUNS]     (default: build, 1)
#
# Needs quimbrell-calc built in BUILD_DIR and GNU time (/usr/bin/time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-1}
# The build tree's application folder (QUIMBRELL_APP_FOLDER in CMakeLists.txt).
calc=$build/src/app/quimbrell-calc
[[ -x $calc ]] || { echo "missing $calc: cmake --build $build --target quimbrell-calc" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time is needed: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((run = 1; run <= runs; run++)); do
  /usr/bin/time -f '%M %e %U %S' -o "$work/time" "$calc" --decimal-separator . --simulate --format json --waveforms \
    --csv "$work/c50.csv" --force 7 0.04 50 3 1e5 12 50 > "$work/out.json"
  read -r peak wall user system < "$work/time"
  printf 'run %d: peak %d MiB, wall %s s (user %s s, system %s s); JSON %d MB, CSV %d MB\n' "$run" $((peak / 1024)) \
    "$wall" "$user" "$system" $(($(stat -c %s "$work/out.json") / 1000000)) $(($(stat -c %s "$work/c50.csv") / 1000000))
done
