#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing need,
# but only those that are missing. Safe to run again and again.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  cmake ninja-build g++ clang libgtest-dev libgmock-dev libbenchmark-dev
  # the tests read quimbrell-calc's JSON with a library of their own
  nlohmann-json3-dev
  # the desktop application; its analysis window plots with Qt Charts
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libfontconfig-dev qt6-charts-dev libqt6opengl6-dev
  # the transient simulation: ngspice's shared library, and the ngspice
  # program for the tests' independent check
  libngspice0-dev ngspice
  # headless GUI tests, screenshots
  xvfb xauth x11-utils
  # the Russian locale for the locale tests
  locales
  # the help file compiler (chmcmd)
  fp-utils-3.2.2
  # desktop integration and the Debian package: icon rendering, validators,
  # dependency computation (dpkg-shlibdeps needs file), lintian, and the
  # keyboard driver for the installed-program check
  librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian xdotool
  # a Times-like face with Cyrillic letters for the About dialog
  fonts-liberation
  # the main window's font (an Arial-metric sans face with Cyrillic) and the
  # screenshot script's window capture; Qt's GTK platform theme for its
  # screenshots in a dark desktop theme
  fonts-liberation imagemagick qt6-gtk-platformtheme
  # the batch benchmark's timing (GNU time)
  time
  # the save tests: another user (setpriv), signals while a write is held
  # (strace), a small full file system (mkfs.ext2, mount), the window ping
  util-linux strace e2fsprogs mount libx11-dev
  # the design sheet's tests read the PDF's text, fonts and pages, and the
  # design file's MIME type is checked by the database it installs into
  poppler-utils shared-mime-info
  # the filter analysis checks: an independent model of the circuit (Python)
  # and the exported netlists simulated by ngspice
  python3
  # the analysis' linear algebra (the switched-on ladder's modes)
  libeigen3-dev
)

missing=()
for p in "${packages[@]}"; do
  [[ "$p" == \#* ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Russian locale, for tests that read the decimal separator from it.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "warning: could not generate ru_RU.UTF-8" >&2
fi
