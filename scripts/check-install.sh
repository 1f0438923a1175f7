#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the installation and the Debian package made from a build tree:
#
#   bash scripts/check-install.sh [BUILD_DIR]     (default: build)
#
# 1. `cmake --install` into a temporary folder: the layout (application
#    folder, launcher links, icons, manual pages), desktop-file-validate and
#    appstreamcli validate on the installed files.
# 2. The package (scripts/package.sh on the same build tree): its name, version
#    and computed dependencies, lintian without errors or warnings, the same
#    files as the installation.
# 3. Unpacked with dpkg-deb -x: its quimbrell-calc computes the one-link example,
#    and its quimbrell, started through the bin link from another folder under
#    a virtual X server, opens the help file from the application folder when
#    F1 is pressed, and the HTML help beside it when there is no viewer for the
#    help file (a stand-in xdg-open records what the desktop was asked to open),
#    and opens the analysis window from its library beside it when F7 is pressed.
set -euo pipefail

# --- the help probe, run under xvfb-run by step 3 ------------------------------
if [[ "${1:-}" == "--help-probe" ]]; then
  root=$2 start=$3 fake_bin=$4 log=$5 lines=${6:-1}
  cd "$start"
  PATH="$fake_bin:$PATH" QUIMBRELL_OPEN_LOG="$log" "$root/usr/bin/quimbrell" &
  pid=$!
  status=1
  if window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) && [[ -n "$window" ]]; then
    xdotool windowfocus --sync "$window"
    xdotool key F1
    for _ in $(seq 50); do
      [[ -s "$log" && $(wc -l <"$log") -ge $lines ]] && { status=0; break; }
      sleep 0.2
    done
  else
    echo "the main window did not appear" >&2
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"
fi

# --- the analysis window probe, run under xvfb-run by step 3 ------------------
if [[ "${1:-}" == "--analysis-probe" ]]; then
  root=$2 start=$3
  cd "$start"
  "$root/usr/bin/quimbrell" &
  pid=$!
  status=1
  if window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) && [[ -n "$window" ]]; then
    xdotool windowfocus --sync "$window"
    xdotool key F7
    timeout 30 xdotool search --sync --onlyvisible --name '^Анализ фильтра — Quimbrell$' >/dev/null && status=0
  else
    echo "the main window did not appear" >&2
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"
fi

cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${1:-build}

work=$(mktemp -d "${TMPDIR:-/tmp}/quimbrell-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

app=usr/lib/quimbrell
icon_sizes=(16 22 24 32 48 64 128 256)

# Checks that a tree (installed or unpacked) holds the expected layout.
check_layout() {
  local root=$1 name=$2
  local program
  for program in quimbrell quimbrell-calc; do
    check "$name: $app/$program is an executable file" test -f "$root/$app/$program" -a -x "$root/$app/$program"
    check "$name: usr/bin/$program links to ../lib/quimbrell/$program" \
      test "$(readlink "$root/usr/bin/$program")" = "../lib/quimbrell/$program"
    check "$name: usr/share/man/man1/$program.1.gz is a manual page" \
      bash -c 'gzip -dc "$1" | grep -q "^\.TH"' _ "$root/usr/share/man/man1/$program.1.gz"
  done
  check "$name: the help file lies in the application folder" test -s "$root/$app/Help for Quimbrell.chm"
  check "$name: the analysis window's library lies in the application folder, not executable" \
    bash -c 'file -b "$1" | grep -q "^ELF.*shared object" && test ! -x "$1"' _ "$root/$app/quimbrell-analysis-window.so"
  check "$name: the HTML help lies beside it" test -s "$root/$app/help/index.html" -a -s "$root/$app/help/style.css"
  check "$name: scalable icon" test -s "$root/usr/share/icons/hicolor/scalable/apps/quimbrell.svg"
  local size png
  for size in "${icon_sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/quimbrell.png"
    check "$name: ${size}x${size} icon" bash -c 'file -b "$1" | grep -q "^PNG image data, $2 x $2,"' _ "$png" "$size"
  done
}

echo "== installation"
install_root="$work/install"
cmake --build "$build" --target quimbrell_package_contents
DESTDIR="$install_root" cmake --install "$build" --prefix /usr --component quimbrell >/dev/null
check_layout "$install_root" installed
desktop_file="$install_root/usr/share/applications/org.example.quimbrell.desktop"
metainfo="$install_root/usr/share/metainfo/org.example.quimbrell.metainfo.xml"
check "desktop-file-validate" desktop-file-validate "$desktop_file"
check "desktop entry: Russian name and comment, categories, icon" bash -c '
  grep -qx "Name\[ru\]=.*" "$1" && grep -qx "Comment\[ru\]=.*" "$1" &&
  grep -qx "Categories=.*Electronics;.*" "$1" && grep -qx "Categories=.*Engineering;.*" "$1" &&
  grep -qx "Icon=quimbrell" "$1"' _ "$desktop_file"
# Docks tie the window to its launcher by the class part of its WM_CLASS.
check "desktop entry: StartupWMClass is the window's class" grep -qx "StartupWMClass=Quimbrell" "$desktop_file"
check "desktop entry: opens a design file (%f, its MIME type)" bash -c '
  grep -qx "Exec=quimbrell %f" "$1" && grep -qx "MimeType=application/x-quimbrell-design;" "$1"' _ "$desktop_file"
mime_copy="$work/mime"
mkdir -p "$mime_copy/packages"
cp "$install_root/usr/share/mime/packages/org.example.quimbrell.xml" "$mime_copy/packages/"
check "MIME type: shared-mime-info takes it, *.quimbrell is application/x-quimbrell-design" bash -c '
  update-mime-database "$1" && grep -qx "application/x-quimbrell-design:\*\.quimbrell" "$1/globs"' _ "$mime_copy"
check "appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "appstreamcli validate-tree (metainfo, desktop entry and icon together)" \
  appstreamcli validate-tree --no-net "$install_root/usr"

echo "== package"
deb=$(bash scripts/package.sh "$build" | tail -n 1)
check "package file name" test "$(basename "$deb")" = "quimbrell_5.0.0.0_$(dpkg --print-architecture).deb"
check "package name and version" test "$(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')" = "Package: quimbrell Version: 5.0.0.0 "
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6charts6 libngspice0 fonts-liberation; do
  check "depends on $library" bash -c '[[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]' _ "$depends" "$library"
done
# ngspice may abort its process: only quimbrell-calc, run as a child, loads it.
check "quimbrell-calc links libngspice" bash -c 'objdump -p "$1" | grep -q "NEEDED *libngspice"' _ \
  "$install_root/usr/lib/quimbrell/quimbrell-calc"
check "the window does not link libngspice" bash -c '! objdump -p "$1" | grep -q "NEEDED *libngspice"' _ \
  "$install_root/usr/lib/quimbrell/quimbrell"
echo "size: $(stat -c %s "$deb") bytes"
check "lintian: no errors or warnings" lintian --fail-on error,warning "$deb"

unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
check_layout "$unpacked" unpacked
check "the package holds exactly what cmake --install lays out" \
  diff <(cd "$install_root" && find . | sort) <(cd "$unpacked" && find . | sort)

echo "== the unpacked quimbrell-calc"
expected=$(cat <<'TEXT'
Диаметр провода обмотки дросселя: 1.381 мм
Суммарный коэффициент сглаживания: 50.00
Коэффициент сглаживания одного звена: 50.00
Минимальная ёмкость конденсатора: 149.4 мкФ
Минимальная индуктивность дросселя: 0.0338 мГн
Резонансная частота фильтра: 2240 Гц
Сопротивление нагрузки: 5.0943 Ом
TEXT
)
if actual=$("$unpacked/usr/bin/quimbrell-calc" --decimal-separator . 5 0.1 27 5.3 8000 2 1 2>"$work/calc.err"); then
  check "one-link example: the seven result lines" test "$actual" = "$expected"
  check "one-link example: nothing on standard error" test ! -s "$work/calc.err"
  [[ "$actual" == "$expected" ]] || diff <(echo "$expected") <(echo "$actual") >&2 || true
else
  fail "one-link example: quimbrell-calc exited with status $?: $(cat "$work/calc.err")"
fi
check "quimbrell-calc --version" test "$("$unpacked/usr/bin/quimbrell-calc" --version)" = "quimbrell-calc 5.0.0.0"
check "quimbrell --version without a display" \
  test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/quimbrell" --version)" = "quimbrell 5.0.0.0"
check "quimbrell without a display: status 1" bash -c '
  env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>/dev/null; test $? -eq 1' _ "$unpacked/usr/bin/quimbrell"

echo "== the unpacked quimbrell finds its help through the launcher link"
mkdir -p "$work/start" "$work/fake-bin"
# A help file in the start folder must not be the one opened.
echo decoy >"$work/start/Help for Quimbrell.chm"
cat >"$work/fake-bin/xdg-open" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$@" >>"$QUIMBRELL_OPEN_LOG"
# Status 3, "no program for it", for a help file where there is no viewer.
case "$1" in *.chm) [ -n "$QUIMBRELL_NO_CHM_VIEWER" ] && exit 3 ;; esac
exit 0
SCRIPT
chmod +x "$work/fake-bin/xdg-open"
log="$work/open.log"
if xvfb-run -a -s "-screen 0 1280x1024x24" \
     bash "$PWD/scripts/check-install.sh" --help-probe "$unpacked" "$work/start" "$work/fake-bin" "$log"; then
  opened=$(cat "$log")
  wanted="$unpacked/$app/Help for Quimbrell.chm"
  check "F1 opens $app/Help for Quimbrell.chm (asked to open: $opened)" test "$opened" = "$wanted"
else
  fail "F1 opened nothing (the help file was not found beside the real executable)"
fi
log="$work/open-html.log"
if QUIMBRELL_NO_CHM_VIEWER=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
     bash "$PWD/scripts/check-install.sh" --help-probe "$unpacked" "$work/start" "$work/fake-bin" "$log" 2; then
  opened=$(cat "$log")
  wanted=$(printf '%s\n%s' "$unpacked/$app/Help for Quimbrell.chm" "$unpacked/$app/help/index.html")
  check "F1 without a CHM viewer opens $app/help/index.html next (asked to open: $opened)" test "$opened" = "$wanted"
else
  fail "F1 without a CHM viewer did not go on to the HTML help"
fi

echo "== the unpacked quimbrell opens its analysis window"
if xvfb-run -a -s "-screen 0 1280x1024x24" \
     bash "$PWD/scripts/check-install.sh" --analysis-probe "$unpacked" "$work/start"; then
  pass "F7 opens the analysis window from $app"
else
  fail "F7 did not open the analysis window"
fi

echo
if ((failures)); then
  echo "check-install: $failures check(s) failed" >&2
  exit 1
fi
echo "check-install: all checks passed"
