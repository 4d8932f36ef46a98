# bash completion for tamsel-cli                                    -*- shell-script -*-

_tamsel_cli() {
    local cur prev words cword
    _init_completion || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            calc | export | balance | compare | extra)
                command=${words[i]}
                break
                ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'calc export balance compare extra --help --version' -- "$cur"))
        return
    fi

    case $prev in
        --format)
            if [[ $command == extra ]]; then
                COMPREPLY=($(compgen -W 'text json' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'text csv json' -- "$cur"))
            fi
            return
            ;;
        --interest-rounding)
            COMPREPLY=($(compgen -W 'half-away half-even up down' -- "$cur"))
            return
            ;;
        --payment-rounding)
            COMPREPLY=($(compgen -W 'nearest up down' -- "$cur"))
            return
            ;;
        --balance)
            COMPREPLY=($(compgen -W 'each-line full-precision' -- "$cur"))
            return
            ;;
        --unit)
            COMPREPLY=($(compgen -W 'cents whole-units' -- "$cur"))
            return
            ;;
        --every)
            COMPREPLY=($(compgen -W 'once month year' -- "$cur"))
            return
            ;;
        --keep)
            COMPREPLY=($(compgen -W 'payment date' -- "$cur"))
            return
            ;;
        --out)
            if [[ $command == compare ]]; then
                _filedir '@(xlsx|XLSX)'
            else
                _filedir '@(tm1|rv5|TM1|RV5)'
            fi
            return
            ;;
        --date | --amount | --from | --times)
            return
            ;;
    esac

    # The arguments after the command that are not options: FILE, then OUT for export.
    local files=0
    for ((i = i + 1; i < cword; i++)); do
        case ${words[i]} in
            --format | --date | --amount | --interest-rounding | --payment-rounding | --balance | --unit | --from | --every | --times | --keep | --out) ((i++)) ;;
            -*) ;;
            *) ((files++)) ;;
        esac
    done

    if [[ $cur == -* ]]; then
        case $command in
            calc) COMPREPLY=($(compgen -W '--format --sort --interest-rounding --payment-rounding --balance --unit --help' -- "$cur")) ;;
            balance) COMPREPLY=($(compgen -W '--date --amount --help' -- "$cur")) ;;
            export) COMPREPLY=($(compgen -W '--help' -- "$cur")) ;;
            compare) COMPREPLY=($(compgen -W '--format --out --help' -- "$cur")) ;;
            extra)
                COMPREPLY=($(compgen -W '--amount --from --every --times --keep --out --format --help' \
                    -- "$cur"))
                ;;
        esac
        return
    fi

    if ((files == 0)) || [[ $command == compare ]]; then
        _filedir '@(tm1|rv5|TM1|RV5)'
    elif [[ $command == export ]] && ((files == 1)); then
        _filedir '@(xml|xlsx|docx|tm1|rv5)'
    fi
} &&
    complete -F _tamsel_cli tamsel-cli

# ex: filetype=sh
