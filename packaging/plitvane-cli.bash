# bash completion for plitvane-cli: commands, options, their values, and folders.
_plitvane_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}

    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W 'run translit schemes history undo --help --version
            -h -V' -- "$cur")
        return
    fi
    # The values of the options that run and translit share.
    case $prev in
        --scheme)
            mapfile -t COMPREPLY < <(compgen -W "$(plitvane-cli schemes 2>/dev/null | cut -f1)" \
                -- "$cur")
            return
            ;;
        --style)
            mapfile -t COMPREPLY < <(compgen -W 'slug name' -- "$cur")
            return
            ;;
    esac
    if [[ ${COMP_WORDS[1]} == translit && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--scheme --style --help' -- "$cur")
        return
    fi
    if [[ ${COMP_WORDS[1]} == history ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-l --long -h --help' -- "$cur")
        return
    fi
    if [[ ${COMP_WORDS[1]} == undo ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W '-n --dry-run -y --yes -h --help' -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$(plitvane-cli history 2>/dev/null |
                cut -f1)" -- "$cur")
        fi
        return
    fi
    [[ ${COMP_WORDS[1]} == run ]] || return

    case $prev in
        --overwrite)
            mapfile -t COMPREPLY < <(compgen -W 'ask yes no' -- "$cur")
            return
            ;;
        --on-collision)
            mapfile -t COMPREPLY < <(compgen -W 'report suffix' -- "$cur")
            return
            ;;
        --order)
            mapfile -t COMPREPLY < <(compgen -W 'name mtime size taken' -- "$cur")
            return
            ;;
        --start | --step | --width)
            return
            ;;
        -t | --to)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return
            ;;
        -f | --filter)
            mapfile -t COMPREPLY < <(compgen -W "'*.*' '*.jpg;*.jpeg;*.png' '*.mp3'" -- "$cur")
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-r --rename -c --copy -T --translit -N --number
            -t --to -f --filter -y --yes --overwrite --on-collision --scheme --style --order
            --reverse --start --step --width -n --dry-run -0 --null -h --help -V --version' \
            -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -o filenames -F _plitvane_cli plitvane-cli
