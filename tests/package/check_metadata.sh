#!/usr/bin/env bash
# The desktop metadata as the validators see it: the AppStream metainfo, the menu entry,
# the manual pages (no groff warnings) and the bash completion of tamsel-cli (what it
# offers after each word). A missing validator skips its part; with none, status 77.
set -uo pipefail
src=$(cd "${1:?usage: check_metadata.sh SOURCE_DIR}" && pwd)
fail=0
ran=0
check() {
    local what=$1
    shift
    ran=1
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}

if command -v appstreamcli >/dev/null; then
    check "appstreamcli validate" \
        appstreamcli validate --no-net --pedantic "$src/desktop/com.mirrowan.tamsel.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null; then
    check "desktop-file-validate" desktop-file-validate "$src/desktop/tamsel.desktop"
fi
if command -v man >/dev/null; then
    for page in tamsel.1 tamsel-cli.1; do
        check "$page renders without warnings" bash -c \
            "warnings=\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '$src/man/$page' 2>&1 >/dev/null)
             [ -z \"\$warnings\" ] || { echo \"\$warnings\"; false; }"
    done
fi

completion=/usr/share/bash-completion/bash_completion
if [ -f "$completion" ]; then
    # What the completion offers for the words so far ($1, the last one being completed).
    offers() {
        bash -c '
            source "$1" 2>/dev/null
            source "$2"
            cd "$3"
            COMP_WORDS=($4)
            [[ $4 == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE=$4
            COMP_POINT=${#COMP_LINE}
            _tamsel_cli
            printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' \
            _ "$completion" "$src/cli/tamsel-cli.bash" "$src/examples" "$1"
    }
    completes() { # completes WORDS EXPECTED
        local got
        got=$(offers "$1")
        [ "$got" = "$2" ] || { echo "'$1' offers '$got', not '$2'"; false; }
    }
    check "completion of commands" completes "tamsel-cli " "--help --version balance calc compare export extra "
    check "completion of a command prefix" completes "tamsel-cli ca" "calc "
    check "completion of calc's options" completes "tamsel-cli calc x.tm1 --" \
        "--balance --format --help --interest-rounding --payment-rounding --sort --unit "
    check "completion of formats" completes "tamsel-cli calc x.tm1 --format " "csv json text "
    check "completion of interest roundings" completes "tamsel-cli calc x.tm1 --interest-rounding " \
        "down half-away half-even up "
    check "completion of currency units" completes "tamsel-cli calc x.tm1 --unit " "cents whole-units "
    check "completion of the document after an option's value" completes \
        "tamsel-cli calc --unit cents rule" "rule78-loan.tm1 "
    check "completion of balance's options" completes "tamsel-cli balance x.tm1 --" "--amount --date --help "
    check "completion of documents" completes "tamsel-cli calc rule" "rule78-loan.tm1 "
    check "completion of compare's further documents" completes "tamsel-cli compare a.tm1 rule" "rule78-loan.tm1 "
    check "completion of extra's options" completes "tamsel-cli extra x.tm1 --" "--amount --every --format --from --help --keep --out --times "
    check "completion of extra's repetitions" completes "tamsel-cli extra x.tm1 --every " "month once year "
    check "completion of extra's formats" completes "tamsel-cli extra x.tm1 --format " "json text "
fi
[ "$ran" -eq 1 ] || exit 77
exit $fail
