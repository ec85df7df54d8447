#!/usr/bin/env bash
# The Windows installer, as a user meets it: made with cpack, installed silently (/S) under Wine,
# installed again over itself (the PATH entry must stay), the installed plitvane-cli run from
# the PATH and on a folder, then uninstalled silently (the PATH entry, the Explorer verb and the
# files must go). Where the window is built (WINDOW=1), the installed window must come up on the
# X server from its Start menu shortcut's program and from the Explorer verb's command line,
# with Qt's DLLs and plugins beside it and their licence texts, and the program's own licence.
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
# What an earlier run left installed goes first, as it would from a user's machine: an install
# over a registration whose program is gone would stop at the old uninstaller.
[ ! -f "$programs/Uninstall.exe" ] || timeout 120 wine "$programs/Uninstall.exe" /S _?="C:\Program Files\Plitvane"
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plitvane' /f >/dev/null 2>&1 || true
rm -rf "$programs"

onPath() { wine reg query 'HKCU\Environment' /v Path 2>/dev/null | grep -qi 'Plitvane'; }
# Whether the window shows within a minute, and whether it is gone within one. A search of the
# X server that meets a window closing under it fails with an X error: it is asked again.
windowShows() {
    for ((i = 0; i < 120; i++)); do
        xdotool search --onlyvisible --name '^Ombrisk Plitvane$' >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    return 1
}
windowGone() {
    local absent=0
    for ((i = 0; i < 120 && absent < 2; i++)); do
        if xdotool search --name '^Ombrisk Plitvane$' >/dev/null 2>&1; then
            absent=0
        else
            absent=$((absent + 1))  # twice, in case an X error hid it once
        fi
        sleep 0.5
    done
    [ "$absent" -ge 2 ]
}
timeout 120 wine "$installer" /S
[ -f "$programs/bin/plitvane-cli.exe" ] || fail "nothing installed in $programs"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Plitvane' >/dev/null ||
    fail "no uninstaller registered"
onPath || fail "the install put no PATH entry"
# Over an installed version: the old one is uninstalled first, and the PATH entry stays.
timeout 180 wine "$installer" /S
[ -f "$programs/bin/plitvane-cli.exe" ] || fail "the second install left nothing in $programs"
onPath || fail "installing over the installed version took the PATH entry away"
cmp -s <(tr -d '\r' <"$programs/LICENSE.txt") "$(dirname "$0")/../../../LICENSE" ||
    fail "no LICENSE.txt beside the programs"
for file in licenses/libexif/LGPL-2.1.txt licenses/libexif/libexif-copyright.txt; do
    [ -f "$programs/$file" ] || fail "the installer did not put $file in place"
done

if [ "${WINDOW:-0}" = 1 ]; then
    for file in bin/plitvane.exe bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll \
        bin/libstdc++-6.dll bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll \
        licenses/qt/LGPL-3.txt licenses/qt/GPL-3.txt licenses/qt/Qt-copyright.txt; do
        [ -f "$programs/$file" ] || fail "the installer did not put $file in place"
    done
    shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Plitvane/Plitvane.lnk' | head -n 1)
    [ -n "$shortcut" ] || fail "no Start menu shortcut Plitvane\\Plitvane.lnk"
    # Its working folder is the starting user's profile, in the link's UTF-16 strings, which
    # the shell expands when the shortcut starts the window.
    LC_ALL=C grep -qaP '%\x00U\x00S\x00E\x00R\x00P\x00R\x00O\x00F\x00I\x00L\x00E\x00%\x00' "$shortcut" ||
        fail "the shortcut's working folder is not %USERPROFILE%"
    timeout 60 wine start /unix "$shortcut" >/dev/null 2>&1 &
    windowShows || fail "the installed window did not come up from its shortcut"
    started=$(readlink "/proc/$(pgrep -f 'bin.plitvane\.exe' | head -n 1)/cwd")
    [ "$started" = "$(realpath "$WINEPREFIX/drive_c/users/$(id -un)")" ] ||
        fail "the shortcut started the window in $started"
    wine taskkill /f /im plitvane.exe >/dev/null 2>&1 || true
    # The verb's window must not be taken for this one.
    windowGone || fail "the window from the shortcut did not close"

    # "Переименовать в Plitvane…" on folders: its command line opens the window at the folder.
    # (reg query prints in the console's code page; an export keeps the text whole.)
    for key in 'Directory\shell\Plitvane' 'Directory\Background\shell\Plitvane'; do
        rm -f "$build/verb.reg"
        wine reg export 'HKLM\Software\Classes\'"$key" 'Z:'"${build//\//\\}"'\verb.reg' /y \
            >/dev/null 2>&1 || true
        verb=$(iconv -f UTF-16 -t UTF-8 "$build/verb.reg" 2>/dev/null | tr -d '\r' || true)
        grep -qF '@="Переименовать в Plitvane…"' <<<"$verb" || fail "no Explorer verb at $key: $verb"
    done
    rm -f "$build/verb.reg"
    command=$(wine reg query 'HKLM\Software\Classes\Directory\shell\Plitvane\command' /ve |
        tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    [[ $command == *'plitvane.exe" "%V"' ]] || fail "the verb's command is '$command'"
    program=${command#\"}
    program=${program%%\"*}  # the quoted program; then "%V", Explorer's folder as one argument
    timeout 60 wine "$program" 'C:\windows' >/dev/null 2>&1 &
    window=$!
    windowShows || fail "the Explorer verb's command did not bring the window up"
    kill $window 2>/dev/null || true
    wine taskkill /f /im plitvane.exe >/dev/null 2>&1 || true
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
onPath && fail "the uninstaller left the PATH entry"
if wine reg query 'HKLM\Software\Classes\Directory\shell\Plitvane' >/dev/null 2>&1; then
    fail "the uninstaller left the Explorer verb"
fi
echo "installer_test: installed, ran, uninstalled"
