#!/usr/bin/env bash
# Each manual page formats without a single warning, by man and by groff at full warnings.
set -euo pipefail
status=0
for page in "$@"; do
    warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >/dev/null; } 2>&1)
    warnings+=$(groff -ww -man -Tutf8 -K utf8 -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page:" >&2
        echo "$warnings" >&2
        status=1
    fi
done
exit $status
