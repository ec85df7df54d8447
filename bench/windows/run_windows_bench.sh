#!/usr/bin/env bash
# Times plitvane-cli.exe against a plain loop of the same system calls, both under Wine in one
# prefix and both stripped as the installer strips the program, and prints the ratios side by
# side: a run (rename with numbering) of FILES files against a MoveFileExW loop, and the dry
# run of DRY files against the loop's listing alone: its FindFirstFileExW listing, and its
# listing by the call that the program reads folders with (GetFileInformationByHandleEx).
# Where the window is built, also the window under Wine with Qt's windows platform on an X
# server: its first paint against an empty Qt window (each from its process's creation), and a
# run of FILES files from the window (transliteration and numbering; the whole process, window
# opened, run, re-read) against the same run by plitvane-cli.exe.
# Usage: bench/windows/run_windows_bench.sh BUILD_DIR [ROUNDS] [FILES] [DRY]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
window_bench="$(realpath "$1")/ui/window_bench_windows.exe"
if [ -f "$window_bench" ] && [ -z "${DISPLAY:-}" ]; then
    exec "$here/../../tests/platform/windows/with_display.sh" "$0" "$@"
fi
build=$(realpath "$1")
rounds=${2:-3}
files=${3:-10000}
dry=${4:-100000}
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} WINEDEBUG=-all
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1
# One wine server for every timed call: a server that starts anew costs seconds.
wineserver -p
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k' EXIT
# The program and the loop as the installer ships a program: without debugging sections,
# which Wine would read in whole at every start (about 15 ms for the program's 25 MB).
cli="$work/plitvane-cli.exe"
loop="$work/move_loop.exe"
x86_64-w64-mingw32-strip -o "$cli" "$build/cli/plitvane-cli.exe"
x86_64-w64-mingw32-strip -o "$loop" "$build/bench/windows/move_loop.exe"
windows() { echo "Z:${1//\//\\}"; }

# A folder of COUNT files with Cyrillic names and distinct contents.
fill() {
    rm -rf "$1"
    mkdir -p "$1"
    (cd "$1" && for ((i = 0; i < $2; i++)); do printf '%d' "$i" > "Фото $i.jpg"; done)
}

# Seconds that a command takes (the median of the rounds), the folder made afresh each round.
median() {
    sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
timed() {
    local count=$1
    shift
    for ((r = 0; r < rounds; r++)); do
        fill "$work/f" "$count"
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        echo "$end - $start" | bc
    done | median
}

folder=$(windows "$work/f")
# The first programs in a new server load Wine's own services: not timed.
mkdir -p "$work/empty"
wine "$loop" list "$(windows "$work/empty")" >/dev/null 2>&1 || true
wine "$cli" --version >/dev/null 2>&1 || true
loopMove=$(timed "$files" wine "$loop" move "$folder")
cliRun=$(timed "$files" wine "$cli" run -r -N -y "$folder")
loopList=$(timed "$dry" wine "$loop" list "$folder")
loopRead=$(timed "$dry" wine "$loop" read "$folder")
cliDry=$(timed "$dry" wine "$cli" run -r -N -n "$folder")

printf '%-42s %10s %10s %8s\n' "under Wine, median of $rounds" "loop s" "cli s" "ratio"
printf '%-42s %10.2f %10.2f %8.2f\n' "run, rename $files files" "$loopMove" "$cliRun" \
    "$(echo "$cliRun / $loopMove" | bc -l)"
printf '%-42s %10.2f %10.2f %8.2f\n' "dry run of $dry files vs listing" "$loopList" "$cliDry" \
    "$(echo "$cliDry / $loopList" | bc -l)"
printf '%-42s %10.2f %10.2f %8.2f\n' "  vs listing by the program's call" "$loopRead" "$cliDry" \
    "$(echo "$cliDry / $loopRead" | bc -l)"

[ -f "$window_bench" ] || exit 0
# The first paint: milliseconds from the process's creation, as the program itself tells them.
paint() {
    for ((r = 0; r < rounds * 3; r++)); do
        timeout 120 wine "$window_bench" first-paint "$@" 2>/dev/null | tr -d '\r'
    done | median
}
mkdir -p "$work/start"
(cd "$work/start" && for ((i = 0; i < 50; i++)); do printf '%d' "$i" > "Фото $i.jpg"; done)
emptyPaint=$(paint empty)
windowPaint=$(paint window "$(windows "$work/start")")
# The window's program is timed as built, beside the command line as built.
windowRun=$(timed "$files" wine "$window_bench" run "$folder")
cliTranslit=$(timed "$files" wine "$build/cli/plitvane-cli.exe" run -r -T -N -y "$folder")
printf '%-42s %10s %10s %8s\n' "the window, median of $rounds" "base" "window" "ratio"
printf '%-42s %8.1fms %8.1fms %8.2f\n' "first paint vs empty Qt window" "$emptyPaint" \
    "$windowPaint" "$(echo "$windowPaint / $emptyPaint" | bc -l)"
printf '%-42s %9.2fs %9.2fs %8.2f\n' "run of $files files vs plitvane-cli.exe" "$cliTranslit" \
    "$windowRun" "$(echo "$windowRun / $cliTranslit" | bc -l)"
