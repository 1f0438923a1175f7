#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders every picture in resources/pictures to PNG for a look by eye:
# each at its own size and enlarged (8x for pictures up to 32 px, 2x for the
# larger ones), plus the application icon at the hicolor theme sizes.
# Usage: scripts/render-pictures.sh [output directory]   (default build-art/pictures)
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build-art/pictures"}
mkdir -p "$out"

if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert not found: install librsvg2-bin (scripts/deps.sh does)" >&2
  exit 1
fi

for svg in "$root"/resources/pictures/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert "$svg" -o "$out/$name.png"
  width=$(grep -o 'width="[0-9]*"' "$svg" | head -n 1 | tr -dc '0-9')
  zoom=8
  ((width > 32)) && zoom=2
  rsvg-convert --zoom="$zoom" "$svg" -o "$out/${name}_x$zoom.png"
done

for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$root/resources/pictures/app_icon.svg" \
    -o "$out/app_icon_${size}.png"
done

echo "Pictures rendered to $out"
