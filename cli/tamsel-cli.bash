# bash completion for tamsel-cli                                    -*- shell-script -*-

_tamsel_cli() {
    local cur prev words cword
    _init_completion || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            calc | export | balance)
                command=${words[i]}
                break
                ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'calc export balance --help --version' -- "$cur"))
        return
    fi

    case $prev in
        --format)
            COMPREPLY=($(compgen -W 'text csv json' -- "$cur"))
            return
            ;;
        --date | --amount)
            return
            ;;
    esac

    # The arguments after the command that are not options: FILE, then OUT for export.
    local files=0
    for ((i = i + 1; i < cword; i++)); do
        case ${words[i]} in
            --format | --date | --amount) ((i++)) ;;
            -*) ;;
            *) ((files++)) ;;
        esac
    done

    if [[ $cur == -* ]]; then
        case $command in
            calc) COMPREPLY=($(compgen -W '--format --sort --help' -- "$cur")) ;;
            balance) COMPREPLY=($(compgen -W '--date --amount --help' -- "$cur")) ;;
            export) COMPREPLY=($(compgen -W '--help' -- "$cur")) ;;
        esac
        return
    fi

    if ((files == 0)); then
        _filedir '@(tm1|rv5|TM1|RV5)'
    elif [[ $command == export ]] && ((files == 1)); then
        _filedir '@(xml|xlsx|docx|tm1|rv5)'
    fi
} &&
    complete -F _tamsel_cli tamsel-cli

# ex: filetype=sh
