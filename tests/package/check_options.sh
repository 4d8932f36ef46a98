#!/usr/bin/env bash
# tamsel's options as GNU programs have them: --help and --version on stdout with status
# 0, an unknown option the usage on stderr with status 2. None of them needs a display.
set -uo pipefail
tamsel=${1:?usage: check_options.sh TAMSEL}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail=0
run() { # run STATUS ARGS...: runs tamsel without a display and checks its status
    local want=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tamsel" "$@" >"$out" 2>"$err"
    local status=$?
    if [ "$status" -ne "$want" ]; then
        echo "FAILED: tamsel $* exits $status, not $want"
        cat "$err"
        fail=1
        return 1
    fi
}
expect() { # expect FILE TEXT: FILE holds TEXT
    grep -qF -- "$2" "$1" || { echo "FAILED: '$2' not in: $(cat "$1")"; fail=1; }
}
empty() { [ ! -s "$1" ] || { echo "FAILED: unexpected output: $(cat "$1")"; fail=1; }; }

for option in --help -h; do
    run 0 "$option" && { expect "$out" "usage: tamsel [FILE]"; expect "$out" "--print-pdf"; empty "$err"; }
done
for option in --version -V; do
    run 0 "$option" && { [ "$(cat "$out")" = "tamsel 2.0g" ] || { echo "FAILED: $(cat "$out")"; fail=1; }; empty "$err"; }
done
# Qt's own options and their values are not ours to refuse.
run 0 -style fusion --help && expect "$out" "usage: tamsel"
run 0 --platform=offscreen -reverse --version && expect "$out" "tamsel 2.0g"
for args in "--frobnicate" "-x" "--print-pdf out.pdf --bogus in.tm1" "a.tm1 b.tm1"; do
    # shellcheck disable=SC2086
    run 2 $args && { empty "$out"; expect "$err" "usage: tamsel [FILE]"; expect "$err" "tamsel --help"; }
done
run 2 --frobnicate && expect "$err" "unrecognized option '--frobnicate'"
exit $fail
