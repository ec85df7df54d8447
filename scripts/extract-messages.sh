#!/usr/bin/env bash
# Writes the template of the program's messages (the texts of the engine and the command line,
# and the schemes' titles, in English) to $1, default po/plitvane.pot; with --update, also merges it into every
# po/*.po, so that a translator sees what is new or changed.
set -euo pipefail
cd "$(dirname "$0")/.."
update=
if [ "${1:-}" = --update ]; then
    update=1
    shift
fi
pot=${1:-po/plitvane.pot}
mapfile -t sources < <(find core cli names platform -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=C++ --no-wrap --sort-by-file --add-location=file \
    --package-name=plitvane --msgid-bugs-address='https://ombrisk.example/' \
    --keyword --keyword=tr --keyword=trPlural:1,2 --keyword=marked --keyword=markedPlural:1,2 \
    --output="$pot" "${sources[@]}"
if [ -n "$update" ]; then
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none --no-wrap "$po" "$pot"
    done
fi
