#!/usr/bin/env bash
# The completion offers the commands, the options and the values of --overwrite,
# --on-collision, --order and --style, and folders for --to.
set -uo pipefail
source "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/Фото" && touch "$scratch/file.txt"

complete_words() {  # complete_words WORD... : what the last word completes to
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _plitvane_cli
    echo "${COMPREPLY[*]}"
}
expect() {  # expect GOT WANTED
    if [ "$1" != "$2" ]; then
        echo "got '$1', wanted '$2'" >&2
        exit 1
    fi
}
expect "$(complete_words plitvane-cli r)" "run"
expect "$(complete_words plitvane-cli u)" "undo"
expect "$(complete_words plitvane-cli undo --d)" "--dry-run"
expect "$(complete_words plitvane-cli run --overwrite '')" "ask yes no"
expect "$(complete_words plitvane-cli run --on-collision s)" "suffix"
expect "$(complete_words plitvane-cli run --dr)" "--dry-run"
expect "$(complete_words plitvane-cli run --to "$scratch/")" "$scratch/Фото"
expect "$(complete_words plitvane-cli run -rT "$scratch/")" "$scratch/Фото"
expect "$(complete_words plitvane-cli s)" "schemes"
expect "$(complete_words plitvane-cli run --order m)" "mtime"
expect "$(complete_words plitvane-cli run --rev)" "--reverse"
expect "$(complete_words plitvane-cli translit --style n)" "name"
expect "$(complete_words plitvane-cli translit --sch)" "--scheme"
expect "$(complete_words plitvane-cli history -)" "-l --long -h --help"
echo "completion ok"
