#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb on a free display, with a window manager
# where one is installed): Wine needs one even for Qt's offscreen platform, since without it a
# Qt program spins after its work, and the windows platform draws on it.
# Usage: with_display.sh COMMAND [ARGS...]
set -euo pipefail
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || {
    echo "with_display: Xvfb did not start" >&2
    exit 1
}
export DISPLAY=":$(head -n 1 "$display_file")"
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
fi
"$@"
