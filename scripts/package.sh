#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package: <build dir>/quimbrell_5.0.0.0_amd64.deb.
#
#   bash scripts/package.sh [BUILD_DIR]     (default: build-pkg)
#
# Installs any missing Debian package first, builds only what the package
# holds (the two programs, the help file, icons, manual pages) and prints the
# path of the package on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh >&2

build=${1:-build-pkg}
if [[ $# -eq 0 ]]; then
  cmake --preset package >&2
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2  # an existing tree keeps its options
fi
cmake --build "$build" --target quimbrell_package_contents -j "$(nproc)" >&2
(cd "$build" && cpack -G DEB >&2)

version=$(sed -n 's/^project(Quimbrell VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package="$build/quimbrell_${version}_$(dpkg --print-architecture).deb"
[[ -f "$package" ]] || { echo "package.sh: $package was not made" >&2; exit 1; }
echo "$package"
