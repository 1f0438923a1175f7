#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `quimbrell-calc --batch` through a million input lines beside a floor
# program that only splits the same lines, converts each text with strtod and
# prints seven numbers. Reports wall time and peak memory of both, three runs
# each, interleaved, and the peak memory at a tenth of the input (flat memory).
#
#   bash bench/batch.sh [BUILD_DIR] [LINES]     (default: build, 1000000)
#
# Needs the targets quimbrell-calc and bench_floor built in BUILD_DIR, and
# GNU time (/usr/bin/time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
lines=${2:-1000000}
# The build tree's application folder (QUIMBRELL_APP_FOLDER in CMakeLists.txt).
calc=$build/src/app/quimbrell-calc
floor=$build/bench/bench_floor
for program in "$calc" "$floor"; do
  [[ -x $program ]] || { echo "missing $program: cmake -B $build -DQUIMBRELL_BUILD_BENCH=ON && cmake --build $build --target quimbrell-calc bench_floor" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "GNU time is needed: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The input: the three example data sets, variations of them (load current,
# frequency, link count, phases, fractional links) and about one line in
# sixteen that ends with a message (resonance, text, negative, zero, limit).
awk -v n="$lines" 'BEGIN {
  srand(12345)
  preset[0] = "5\t0.1\t27\t5.3\t8000\t2\t1"
  preset[1] = "3\t0.05\t15\t1\t100\t2\t2"
  preset[2] = "7\t0.04\t50\t3\t100\t2\t3"
  message[0] = "2\t1\t15\t1\t100\t1\t1"
  message[1] = "5\tabc\t27\t5.3\t8000\t2\t1"
  message[2] = "5\t0.1\t27\t-5.3\t8000\t2\t1"
  message[3] = "5\t0.1\t27\t5.3\t8000\t4\t1"
  message[4] = "5\t0.1\t27\t5.3\t8000\t2\t0"
  message[5] = "10\t9.9999\t15\t1\t100\t2\t1000"
  split("1 2 3 6 12", phases, " ")
  for (i = 0; i < n; i++) {
    r = i % 16
    if (r < 6) print preset[r % 3]
    else if (r == 15) print message[int(rand() * 6)]
    else printf "%.3g\t%.3g\t%d\t%.4g\t%d\t%d\t%.2g\n", 5 + rand() * 50, 0.001 + rand() * 0.5,
                100 + int(rand() * 900), 0.01 + rand() * 20, 50 + int(rand() * 20000),
                phases[1 + int(rand() * 5)], 1 + rand() * 4
  }
}' > "$work/input.tsv"
head -n $((lines / 10)) "$work/input.tsv" > "$work/tenth.tsv"

echo "input: $lines lines, $(stat -c %s "$work/input.tsv") bytes; $(nproc) cores"

# One timed run: prints "wall user system KiB". The output goes to a file,
# as a script's would.
measure() {
  local input=$1; shift
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" < "$input" > "$work/out"
  cat "$work/time"
}

row() { printf '%-24s %8s %8s %8s %14s %s\n' "$@"; }
row program "wall s" "user s" "sys s" "peak RSS KiB" ""
for run in 1 2 3; do
  read -r t u s m < <(measure "$work/input.tsv" "$calc" --batch --decimal-separator .)
  row "quimbrell-calc --batch" "$t" "$u" "$s" "$m" ""
  echo "$t" >> "$work/calc_times"; echo "$u $s" | awk '{print $1 + $2}' >> "$work/calc_cpu"
  read -r t u s m < <(measure "$work/input.tsv" "$floor")
  row "floor" "$t" "$u" "$s" "$m" ""
  echo "$t" >> "$work/floor_times"; echo "$u $s" | awk '{print $1 + $2}' >> "$work/floor_cpu"
done
read -r t u s m < <(measure "$work/tenth.tsv" "$calc" --batch --decimal-separator .)
row "quimbrell-calc --batch" "$t" "$u" "$s" "$m" "(a tenth of the lines)"

"$calc" --batch --decimal-separator . < "$work/input.tsv" | cut -f1 | sort | uniq -c | sed 's/^/answers: /'

median() { sort -n "$1" | sed -n 2p; }
summary() {
  awk -v what="$1" -v c="$(median "$2")" -v f="$(median "$3")" 'BEGIN {
    printf "median %s: quimbrell-calc %.2f s, floor %.2f s, ratio %.2f\n", what, c, f, (f > 0 ? c / f : 0)
  }'
}
summary "wall time" "$work/calc_times" "$work/floor_times"
# On a busy machine the wall time includes waiting for a core; CPU time does not.
summary "CPU time (user + sys)" "$work/calc_cpu" "$work/floor_cpu"
echo "goals: under 1.5 s, ratio at most 2; the same peak RSS for a tenth of the lines"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
