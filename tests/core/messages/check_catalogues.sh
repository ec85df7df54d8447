#!/usr/bin/env bash
# Every catalogue translates every text that the sources hold, and none of it is fuzzy: the
# template is extracted afresh, and msgcmp refuses a catalogue that lacks a translation (an
# untranslated or fuzzy one counts as lacking).
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/scripts/extract-messages.sh" "$scratch/plitvane.pot" 2>"$scratch/xgettext.log" || {
    cat "$scratch/xgettext.log" >&2
    exit 1
}
status=0
for po in "$root"/po/*.po; do
    if ! msgcmp "$po" "$scratch/plitvane.pot"; then
        echo "check_catalogues: $po lacks translations; run scripts/extract-messages.sh --update" >&2
        status=1
    fi
    # Entries that the sources no longer hold only mislead a translator.
    if msgattrib --only-obsolete "$po" | grep -q '^#~'; then
        echo "check_catalogues: $po keeps obsolete entries" >&2
        status=1
    fi
done
exit $status
