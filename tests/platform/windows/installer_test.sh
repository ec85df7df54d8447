#!/usr/bin/env bash
# The Windows installer, as a user meets it: made with cpack, installed silently (/S) under Wine,
# the installed plitvane-cli run from the PATH and on a folder, then uninstalled silently. Where
# the window is built (WINDOW=1), the installed window must come up on the X server from its
# Start menu shortcut's program, with Qt's DLLs and plugins beside it and their licence texts.
# Usage: installer_test.sh BUILD_DIR (WINEPREFIX set, the prefix made; DISPLAY set for WINDOW).
set -euo pipefail
build=$1
cd "$build"
fail() {
    echo "installer_test: $*" >&2
    exit 1
}

cpack -G "NSIS;ZIP" >/dev/null
installer=$(ls plitvane-*-win64.exe)
[ -f "${installer%.exe}.zip" ] || fail "no portable ZIP beside $installer"
programs="$WINEPREFIX/drive_c/Program Files/Plitvane"
rm -rf "$programs"

timeout 120 wine "$installer" /S
[ -f "$programs/bin/plitvane-cli.exe" ] || fail "nothing installed in $programs"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plitvane' >/dev/null ||
    fail "no uninstaller registered"

if [ "${WINDOW:-0}" = 1 ]; then
    for file in bin/plitvane.exe bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll \
        bin/libstdc++-6.dll bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll \
        licenses/qt/LGPL-3.txt licenses/qt/GPL-3.txt licenses/qt/Qt-copyright.txt; do
        [ -f "$programs/$file" ] || fail "the installer did not put $file in place"
    done
    shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Plitvane/Plitvane.lnk' | head -n 1)
    [ -n "$shortcut" ] || fail "no Start menu shortcut Plitvane\\Plitvane.lnk"
    timeout 60 wine "$programs/bin/plitvane.exe" 'C:\' >/dev/null 2>&1 &
    window=$!
    timeout 60 xdotool search --sync --onlyvisible --name '^Ombrisk Plitvane$' >/dev/null ||
        fail "the installed window did not come up"
    kill $window 2>/dev/null || true
fi

# From the PATH that the installer gave the user, as a new console would find it.
version=$(timeout 60 wine cmd /c "plitvane-cli --version" | tr -d '\r')
[[ "$version" == "plitvane-cli "* ]] || fail "the installed program said '$version'"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'tree' > "$folder/Ёлка.txt"
printf 'pike' > "$folder/Щука.txt"
timeout 60 wine "$programs/bin/plitvane-cli.exe" run -r -T -y "Z:${folder//\//\\}" >/dev/null
[ "$(cat "$folder/elka.txt")" = tree ] || fail "the installed program did not rename Ёлка.txt"
[ "$(cat "$folder/schuka.txt")" = pike ] || fail "the installed program did not rename Щука.txt"

# The uninstaller copies itself away and returns at once: its work is awaited.
timeout 120 wine "$programs/Uninstall.exe" /S
for _ in $(seq 60); do
    [ -e "$programs/bin/plitvane-cli.exe" ] || break
    sleep 1
done
[ ! -e "$programs/bin/plitvane-cli.exe" ] || fail "the uninstaller left the program"
if wine reg query 'HKCU\Environment' /v Path 2>/dev/null | grep -qi 'Plitvane'; then
    fail "the uninstaller left the PATH entry"
fi
echo "installer_test: installed, ran, uninstalled"
