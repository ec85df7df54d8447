#!/usr/bin/env bash
# plitvane --help and --version need no display. The window never makes its folder the
# process's current folder (a volume it shows can be unmounted), and a missing FOLDER opens it
# all the same (at the nearest folder that can be read): a launcher shows no error output.
set -uo pipefail
window=$1
fail() {
    echo "window command line: $*" >&2
    exit 1
}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
[[ $("$window" --version) == "plitvane "* ]] || fail "--version"
[[ $("$window" -V) == "plitvane "* ]] || fail "-V"
"$window" --help | grep -q "Usage: plitvane \[FOLDER\]" || fail "--help"
shown=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$shown"' EXIT
pids=()
for folder in "$shown" /nonexistent/folder; do
    (cd / && exec "$window" -platform offscreen "$folder") &
    pids+=($!)
done
sleep 2
for pid in "${pids[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "the window $pid did not stay open"
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = / ] || fail "the window $pid holds $cwd as its current folder"
done
echo "window command line ok"
