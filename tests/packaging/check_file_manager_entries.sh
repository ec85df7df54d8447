#!/usr/bin/env bash
# The "Rename in Plitvane…" entries of the file managers: each is offered on folders only and
# starts `plitvane FOLDER`, in English and Russian; the application's own entry claims no
# folders, so that the file managers keep their own handler for them.
# (desktop-file-validate knows neither KDE's service menus nor Nemo's actions.)
# Usage: check_file_manager_entries.sh PACKAGING_DIR
set -euo pipefail
packaging=$1
fail() {
    echo "file manager entries: $*" >&2
    exit 1
}
# The value of `key` in the group `group` of `file`.
value() {
    awk -v group="[$2]" -v key="$3" '
        /^\[/ { inside = ($0 == group) }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}
expect() {
    local actual
    actual=$(value "$1" "$2" "$3")
    [ "$actual" = "$4" ] || fail "$(basename "$1") [$2] $3 is '$actual', not '$4'"
}

dolphin=$packaging/file-managers/plitvane-dolphin.desktop
expect "$dolphin" "Desktop Entry" Type Service
expect "$dolphin" "Desktop Entry" MimeType "inode/directory;"
expect "$dolphin" "Desktop Entry" Actions "renameInPlitvane;"
expect "$dolphin" "Desktop Action renameInPlitvane" Exec "plitvane %f"
expect "$dolphin" "Desktop Action renameInPlitvane" "Name[ru]" "Переименовать в Plitvane…"

nemo=$packaging/file-managers/plitvane.nemo_action
expect "$nemo" "Nemo Action" Exec "plitvane %F"
expect "$nemo" "Nemo Action" Selection s
expect "$nemo" "Nemo Action" Extensions "dir;"
expect "$nemo" "Nemo Action" "Name[ru]" "Переименовать в Plitvane…"

[ -z "$(value "$packaging/plitvane.desktop" "Desktop Entry" MimeType)" ] ||
    fail "plitvane.desktop claims a MIME type: the program would become a handler"
echo "file manager entries ok"
