#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end check of "Со&хранить как...": under a virtual X server, start
# Quimbrell, load the one-link example (F4, answered Да), calculate (F9),
# press Ctrl+S, type a new file name into the real save dialog (no extension:
# the dialog must add ".txt"), and compare the file with the expected bytes.
# Then save to the same path again and answer "Нет": the file must stay as
# it is. Then save onto a FIFO that nobody reads: the create failure must come
# and the window must keep answering (_NET_WM_PING within 1 s). Ends the
# program with Ctrl+Q and checks its exit status. Last, as root: a second run
# as an unprivileged user saves onto their own file in a read-only folder on
# a full file system (a loop-mounted ext2 image): the write failure must come,
# the window must keep answering and the file must keep its bytes.
#
#   bash scripts/e2e-save.sh            # builds into build/ first
#   QUIMBRELL_BUILD_DIR=build-x bash scripts/e2e-save.sh
#
# Exit status 0 when everything matches; on failure it says which step failed
# and keeps its temporary folder (with a screenshot where ImageMagick is
# installed) for inspection.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
build=${QUIMBRELL_BUILD_DIR:-build}

if [[ -z "${QUIMBRELL_E2E_INNER:-}" ]]; then
    bash scripts/deps.sh
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target quimbrell x11_ping
    export QUIMBRELL_E2E_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" "$@"
fi

# --- inside the virtual X server ---------------------------------------------

export LC_ALL=C.UTF-8 LANG=C.UTF-8   # "." as the decimal separator
unset QT_QPA_PLATFORMTHEME            # Qt's own dialogs, not a desktop's
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d /tmp/quimbrell-e2e-save.XXXXXX)
chmod 755 "$work"
ping_window="$build/tests/save/x11_ping"
program_pid=
mounted=
finish() {
    local status=$?
    if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    if [[ -n "$mounted" ]]; then umount -l "$mounted" 2>/dev/null || true; fi
    if ((status == 0)); then rm -rf "$work"; else echo "kept for inspection: $work" >&2; fi
    exit "$status"
}
trap finish EXIT

fail() {
    echo "e2e-save: FAILED: $*" >&2
    if command -v import >/dev/null; then import -window root "$work/screen.png" 2>/dev/null || true; fi
    exit 1
}

# Waits (up to 15 s) for a visible window of the program whose title
# matches the pattern; prints its id.
wait_window() {
    local pattern=$1 id
    for _ in $(seq 150); do
        id=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "$pattern" 2>/dev/null | tail -n 1 || true)
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for \"$pattern\""
        sleep 0.1
    done
    fail "no window \"$pattern\" appeared"
}

# The program must answer a window manager's ping within a second.
responsive() {
    local window=$1 what=$2
    "$ping_window" "$window" 1000 || fail "the window stopped taking events ($what)"
}

# Saves over an existing path, answering "Да", where the save must fail:
# the window keeps answering, and the failure message (caption "Quimbrell")
# comes and is closed.
save_over_and_fail() {
    local path=$1 what=$2 question box
    keys_to "$main" ctrl+s
    save_as "$path"
    question=$(wait_window 'Внимание')
    keys_to "$question" Return
    sleep 0.2
    responsive "$main" "$what"
    box=$(wait_window '^Quimbrell$')
    responsive "$box" "the failure message after $what"
    keys_to "$box" Return
    wait_gone '^Quimbrell$'
}

# Waits until no visible window of the program matches the pattern.
wait_gone() {
    local pattern=$1
    for _ in $(seq 150); do
        [[ -z "$(xdotool search --all --onlyvisible --pid "$program_pid" --name "$pattern" 2>/dev/null || true)" ]] && return 0
        sleep 0.1
    done
    fail "window \"$pattern\" did not close"
}

# Gives the keyboard to a window and presses keys there.
keys_to() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.2
    xdotool key --clearmodifiers "$@"
}

# Types a file path into the save dialog's name field and accepts it.
save_as() {
    local path=$1 dialog
    dialog=$(wait_window 'Сохранение исходных данных')
    keys_to "$dialog" ctrl+a
    xdotool type --delay 30 --clearmodifiers "$path"
    sleep 0.3
    xdotool key --clearmodifiers Return
    wait_gone 'Сохранение исходных данных'
}

# The expected report, built here from its layout, independent of the program.
expected_report() {
    local stars dashes
    stars=$(printf '%*s' 65 '' | tr ' ' '*')
    dashes=$(printf '%*s' 65 '' | tr ' ' '-')
    {
        echo "$stars"
        echo "*                       Quimbrell 5.0.0.0                       *"
        echo "$stars"
        echo "$dashes"
        echo ""
        echo "*************************Исходные данные*************************"
        echo "Амплитуда пульсации на входе: 5 В"
        echo "Амплитуда пульсации на выходе: 0.1 В"
        echo "Постоянное входное напряжение: 27 В"
        echo "Ток нагрузки: 5.3 А"
        echo "Частота пульсации: 8000 Гц"
        echo "Число фаз источника питания фильтра: 2"
        echo "Число LC-звеньев фильтра: 1"
        echo "$dashes"
        echo ""
        echo "************************Результаты расчёта***********************"
        echo "Диаметр провода обмотки дросселя: 1.381 мм"
        echo "Суммарный коэффициент сглаживания: 50.00"
        echo "Коэффициент сглаживания одного звена: 50.00"
        echo "Минимальная ёмкость конденсатора: 149.4 мкФ"
        echo "Минимальная индуктивность дросселя: 0.0338 мГн"
        echo "Резонансная частота фильтра: 2240 Гц"
        echo "Сопротивление нагрузки: 5.0943 Ом"
        echo "$dashes"
    } | iconv -f UTF-8 -t CP1251 | sed 's/$/\r/'
}

expected_report >"$work/expected.txt"
[[ $(stat -c %s "$work/expected.txt") == 1065 ]] || fail "the expected file is not 1065 bytes"
mkdir "$work/out"

"$build/src/app/quimbrell" &
program_pid=$!
main=$(wait_window '^Расчёт сглаживающего фильтра$')

# One-link example, answered Да (the default button).
keys_to "$main" F4
question=$(wait_window 'Внимание')
keys_to "$question" Return
wait_gone 'Внимание'

# Calculate, then save through the real dialog.
keys_to "$main" F9
sleep 0.5
keys_to "$main" ctrl+s
save_as "$work/out/Save Quimbrell"

saved="$work/out/Save Quimbrell.txt"
for _ in $(seq 50); do [[ -s "$saved" ]] && break; sleep 0.1; done
[[ -f "$saved" ]] || fail "no file \"Save Quimbrell.txt\"; the folder holds: $(ls -A "$work/out")"
cmp "$saved" "$work/expected.txt" || fail "the saved report differs from the expected bytes"
[[ $(ls -A "$work/out") == "Save Quimbrell.txt" ]] || fail "other files beside the report: $(ls -A "$work/out")"
saved_size=$(stat -c %s "$saved")

# Saving again offers the same path; the overwrite answered Нет keeps the file.
printf 'older\r\n' >"$saved"
keys_to "$main" ctrl+s
dialog=$(wait_window 'Сохранение исходных данных')
keys_to "$dialog" Return
wait_gone 'Сохранение исходных данных'
question=$(wait_window 'Внимание')
keys_to "$question" Escape
wait_gone 'Внимание'
sleep 0.3
[[ "$(cat "$saved")" == $'older\r' ]] || fail "the file changed although the overwrite was answered Нет"

# A FIFO without a reader counts as an existing file; after "Да" the window
# must not wait for a reader: the create failure comes at once.
mkfifo "$work/out/pipe.txt"
save_over_and_fail "$work/out/pipe.txt" "saving onto a FIFO"
[[ -p "$work/out/pipe.txt" ]] || fail "the FIFO was replaced"
[[ "$(ls -A "$work/out" | sort | tr '\n' ' ')" == "Save Quimbrell.txt pipe.txt " ]] ||
    fail "stray files beside the report: $(ls -A "$work/out")"

# Quit; the exit status is 0.
quit_and_check() {
    local status=0 started ended
    keys_to "$main" ctrl+q
    started=$(date +%s%N)
    for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.01; done
    ended=$(date +%s%N)
    wait "$program_pid" || status=$?
    program_pid=
    ((status == 0)) || fail "the program ended with status $status"
    echo "e2e-save: the process ended $(((ended - started) / 1000000)) ms after Ctrl+Q"
}
quit_and_check

# As an unprivileged user: their own file in a read-only folder on a full
# file system. With no room and no temporary file possible, the save must
# fail and the file keep its bytes (it was once emptied).
if ((EUID != 0)); then
    echo "e2e-save: OK (the unprivileged full-file-system case needs root: skipped)"
    exit 0
fi
truncate -s 256K "$work/image"
mkfs.ext2 -q -F -b 1024 -m 0 "$work/image"
mkdir "$work/fs"
mount -o loop "$work/image" "$work/fs" || fail "no loop-mounted file system could be made"
mounted="$work/fs"
mkdir "$work/fs/locked"
head -c 100 /dev/urandom >"$work/fs/locked/own.txt"
cp "$work/fs/locked/own.txt" "$work/own-before.txt"
chown 65534:65534 "$work/fs/locked/own.txt"
chmod 555 "$work/fs/locked"
dd if=/dev/zero of="$work/fs/filler" bs=1k 2>/dev/null || true
mkdir "$work/home"
chown 65534:65534 "$work/home"
cp "${XAUTHORITY:?}" "$work/xauthority"
chmod 644 "$work/xauthority"

setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$work/home" XAUTHORITY="$work/xauthority" "$build/src/app/quimbrell" &
program_pid=$!
main=$(wait_window '^Расчёт сглаживающего фильтра$')
save_over_and_fail "$work/fs/locked/own.txt" "saving onto a full file system"
cmp "$work/fs/locked/own.txt" "$work/own-before.txt" || fail "the file on the full file system lost its bytes"
[[ "$(ls -A "$work/fs/locked")" == "own.txt" ]] || fail "stray files: $(ls -A "$work/fs/locked")"
quit_and_check

echo "e2e-save: OK (report of $saved_size bytes through the real save dialog; overwrite answered Нет kept the file;" \
    "a FIFO and a full file system failed without blocking and without losing a byte)"
