#!/usr/bin/env bash
# plitvane --help and --version need no display; a missing FOLDER is an error, exit 2.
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
message=$("$window" -platform offscreen /nonexistent/folder 2>&1)
status=$?
[ $status -eq 2 ] || fail "a missing folder gave status $status"
grep -q "/nonexistent/folder: No such file or directory" <<<"$message" || fail "message: $message"
echo "window command line ok"
