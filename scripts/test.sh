#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Quimbrell and runs its tests.
#
#   bash scripts/test.sh            everything, as CI runs it: the main build
#                                   (build/) with every test under a virtual X
#                                   server, the installation and the Debian
#                                   package, Save end to end through the real
#                                   dialog, the engine under the sanitizers
#                                   (build-sanitize/) and two minutes of fuzzing
#   bash scripts/test.sh quick      the engine and quimbrell-calc tests in build/
#   bash scripts/test.sh gui        the window tests in build/, and Save end to end
#   bash scripts/test.sh install    the installation and the Debian package from build/
#   bash scripts/test.sh sanitize   the engine and quimbrell-calc under ASan and UBSan
#   bash scripts/test.sh fuzz       two minutes of fuzzing the engine
#
# The stages use the presets of CMakePresets.json (dev, asan).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
under_x() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

# Configures build/ unless it is configured already (a built tree is reused as it is).
main_tree() { [[ -f build/CMakeCache.txt ]] || cmake --preset dev >/dev/null; }

quick() {
  [[ -f build/CMakeCache.txt ]] || bash scripts/deps.sh
  main_tree
  cmake --build --preset quick -j "$jobs"
  ctest --preset quick -j "$jobs"
}

gui() {
  bash scripts/deps.sh
  main_tree
  cmake --build --preset dev -j "$jobs"
  under_x ctest --preset gui -j "$jobs"
  save_end_to_end
}

save_end_to_end() {
  echo "== save through the real dialog, end to end"
  QUIMBRELL_BUILD_DIR=build bash scripts/e2e-save.sh
}

install() {
  echo "== installation and Debian package"
  bash scripts/check-install.sh build
}

sanitize() {
  echo "== engine under sanitizers"
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
}

# Bounded fuzzing of the engine (about two minutes) with the fuzz targets of
# the sanitizer build: new inputs go to a scratch folder, the seed corpora in
# fuzz/corpus stay as they are; a crash, a sanitizer report or a broken
# promise stops the script.
fuzz() {
  [[ -f build-sanitize/CMakeCache.txt ]] || cmake --preset asan >/dev/null
  cmake --build build-sanitize --target fuzz_number_text fuzz_calculate -j "$jobs"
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
}

everything() {
  bash scripts/deps.sh
  echo "== main build"
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$jobs"
  under_x ctest --preset dev -j "$jobs"
  install
  save_end_to_end
  sanitize
  fuzz
  # One closing line over both test suites (reaching here means none failed).
  count() { ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'; }
  echo "ctest: $(( $(count build) + $(count build-sanitize) )) passed, 0 failed"
}

case "${1:-}" in
  "") everything ;;
  quick | gui | install | sanitize | fuzz) "$1" ;;
  *) echo "usage: $0 [quick|gui|install|sanitize|fuzz]" >&2; exit 2 ;;
esac
