#!/usr/bin/env bash
# What plitvane-cli.exe writes to a file or a pipe from a console, under Wine on a terminal of
# its own (script(1) gives Wine's console one): the console's code page after chcp, as Windows
# programs write redirected output, UTF-8 where PLITVANE_UTF8 asks for it, and NUL-separated
# names (-0) as their bytes whatever the code page; on the console itself, characters.
# Usage: console_code_page_test.sh BUILD_DIR (WINEPREFIX set, the prefix made).
set -euo pipefail
build=$1
fail() {
    echo "console_code_page_test: $*" >&2
    exit 1
}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/Фото"
printf 'tree' >"$folder/Фото/Ёлка.txt"
windows() { echo "Z:${1//\//\\}"; }
cli=$(windows "$build/cli/plitvane-cli.exe")
photos=$(windows "$folder/Фото")
out=$(windows "$folder/out.bin")

# "Ёлка.txt<TAB>elka.txt<TAB>ok", the dry run's line, in each encoding.
cp866=$(printf '\xf0\xab\xaa\xa0.txt\telka.txt\tok\n' | xxd -p)
utf8=$(printf 'Ёлка.txt\telka.txt\tok\n' | xxd -p)
nul=$(printf 'Ёлка.txt\0elka.txt\0ok\0' | xxd -p)

# code page, PLITVANE_UTF8, where the output goes (after the command), expected bytes; the
# console rows (no OUT) expect the characters on the terminal, which Wine shows in UTF-8.
while IFS=';' read -r codePage utf8Asked redirection expected; do
    rm -f "$folder/out.bin" "$folder/terminal"
    command="chcp $codePage >nul & $cli run -r -T -n ${redirection//OUT/$out}"
    env ${utf8Asked:+PLITVANE_UTF8=1} timeout 60 script -qec "wine cmd /c \"$command\"" \
        "$folder/terminal" </dev/null >/dev/null || fail "$command failed"
    if [ "$expected" = console ]; then
        grep -qE 'Ёлка\.txt\s+elka\.txt\s+ok' "$folder/terminal" ||
            fail "chcp $codePage, console: $(cat -v "$folder/terminal")"
        continue
    fi
    actual=$(xxd -p "$folder/out.bin" 2>/dev/null | tr -d "\n" || true)
    [ "$actual" = "${!expected}" ] ||
        fail "chcp $codePage${utf8Asked:+ with PLITVANE_UTF8}, $redirection: $actual, not ${!expected}"
done <<ROWS
866;;$photos;console
65001;;$photos;console
866;;$photos > OUT;cp866
866;;$photos | more > OUT;cp866
65001;;$photos > OUT;utf8
866;1;$photos > OUT;utf8
866;;-0 $photos > OUT;nul
ROWS
echo "console_code_page_test: files and pipes in the console's code page, UTF-8 where asked"
