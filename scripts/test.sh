#!/usr/bin/env bash
# Builds Quimbrell and runs every test: the main build under a virtual X
# server, the installation and the Debian package, the save command end to end
# through the real file dialog, then the engine tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, then a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)

echo "== main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j "$jobs"

echo "== installation and Debian package"
bash scripts/check-install.sh build

echo "== save through the real dialog, end to end"
QUIMBRELL_BUILD_DIR=build bash scripts/e2e-save.sh

echo "== engine under sanitizers, fuzzing"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUIMBRELL_SANITIZE=ON -DQUIMBRELL_FUZZ=ON -DQUIMBRELL_BUILD_GUI=OFF -DQUIMBRELL_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Bounded fuzzing of the engine (about two minutes): new inputs go to a
# scratch folder, the seed corpora in fuzz/corpus stay as they are; a crash,
# a sanitizer report or a broken promise stops the script.
mkdir -p build-sanitize/fuzz-artifacts
for target in fuzz_number_text fuzz_calculate; do
  echo "== fuzzing $target for 60 s"
  scratch=$(mktemp -d)
  build-sanitize/fuzz/$target -max_total_time=60 -max_len=4096 -timeout=10 \
    -dict=fuzz/number_text.dict -print_final_stats=1 -artifact_prefix=build-sanitize/fuzz-artifacts/ \
    "$scratch" "fuzz/corpus/$target" 2>&1 |
    { grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|NEW_FUNC|^"|Recommended dictionary' || true; }
  rm -rf "$scratch"
done

# One closing line over both test suites (reaching here means none failed).
count() { ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'; }
echo "ctest: $(( $(count build) + $(count build-sanitize) )) passed, 0 failed"
