#!/usr/bin/env bash
# The window as a Windows user meets it: plitvane.exe under Wine with Qt's real windows platform
# on an X server (with_display.sh gives one), opened at a folder of Cyrillic names. Keys choose
# "переименовать" and "транслитерация" and start; the real dialogs are answered; the files
# must then hold their contents under their new names. Screenshots of the window before and
# after the run are kept in the build folder for review (window-e2e-*.png).
# Usage: window_e2e_test.sh BUILD_DIR (WINEPREFIX set, the prefix made, DISPLAY set).
set -euo pipefail
build=$1
fail() {
    echo "window_e2e_test: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$build/window-e2e-failed.png" 2>/dev/null || true
    exit 1
}
folder=$(mktemp -d)
program=
trap 'rm -rf "$folder"; [ -z "$program" ] || kill "$program" 2>/dev/null || true' EXIT
printf 'picture' > "$folder/Красивая картинка.jpg"
printf 'family' > "$folder/Семья.jpg"
printf 'tree' > "$folder/Ёлка на даче.png"

# A window of its own: no settings of an earlier start choose another folder.
wine reg delete 'HKCU\Software\plitvane' /f >/dev/null 2>&1 || true
timeout 120 wine "$build/ui/plitvane.exe" "Z:${folder//\//\\}" >/dev/null 2>&1 &
program=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ombrisk Plitvane$' | head -n 1) ||
    fail "no window came up"
sleep 2  # the first listing and paint
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

# Focus starts on the folder tree: four Tabs reach "ничего не делать", Down picks
# "переименовать", Tab and Space tick "транслитерация", three Tabs reach the start button.
keys() {
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}
# Answers the dialog titled `title` ("Confirm", "Information") with Enter once it shows.
answer() {
    local dialog
    dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1 . Plitvane\$" | head -n 1) ||
        fail "no dialog \"$1\" came up"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    [ -z "${2:-}" ] || import -window root "$2"
    xdotool key --clearmodifiers Return
}
keys Tab Tab Tab Tab Down Tab space
sleep 1  # the preview
import -window root "$build/window-e2e-preview.png"
keys Tab Tab Tab Return
answer Confirm "$build/window-e2e-start.png"  # "Начинаем? :)" and what will be done — OK
answer Information "$build/window-e2e-done.png"  # the report — OK

expected=$'elka-na-dache.png=tree\nkrasivaya-kartinka.jpg=picture\nsemya.jpg=family'
actual=$(cd "$folder" && for f in *; do printf '%s=%s\n' "$f" "$(cat "$f")"; done)
[ "$actual" = "$expected" ] || fail "the folder holds:"$'\n'"$actual"
echo "window_e2e_test: renamed through the window; screenshots in $build/window-e2e-*.png"
