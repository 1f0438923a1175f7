#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Quimbrell (the program and what it needs: its window library,
# quimbrell-calc and the help; no test) and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quimbrell_program
if [[ -x build/src/app/quimbrell ]]; then
  exec build/src/app/quimbrell
else
  exec build/src/app/quimbrell-calc 5 0.1 27 5.3 8000 2 1  # built without the window
fi
