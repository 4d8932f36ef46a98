#!/bin/sh
# A fuzzing campaign in one command: builds the libFuzzer targets (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer) in a build folder of their own and runs each reader's
# target in turn for SECONDS (default 60), with the element-name dictionary and the
# corpus kept in fuzz/corpus. Prints executions, coverage and findings per target and
# exits non-zero when any target found something (a crash, a timeout, memory beyond the
# limit, a leak). A finding is kept in BUILD/findings-TARGET/; run the target on that
# file alone to see its report again, and add it as a regression test.
#
#   scripts/fuzz.sh [SECONDS]
#
# Environment: TAMSEL_FUZZ_BUILD (default build-fuzz) is the build folder;
# TAMSEL_FUZZ_TARGETS (default "document settings grid") the targets to run.
set -eu

seconds=${1:-60}
case $seconds in
'' | *[!0-9]*)
    echo "usage: $0 [SECONDS]" >&2
    exit 2
    ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAMSEL_FUZZ_BUILD:-$root/build-fuzz}
targets=${TAMSEL_FUZZ_TARGETS:-document settings grid}

for tool in clang clang++ cmake; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$0: $tool is missing (scripts/bootstrap.sh installs it)" >&2
        exit 2
    fi
done

mkdir -p "$build"
launcher=
if command -v ccache >/dev/null 2>&1; then
    launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja $launcher \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMSEL_BUILD_FUZZ=ON -DTAMSEL_BUILD_UI=OFF \
    -DTAMSEL_BUILD_TESTS=OFF -DTAMSEL_BUILD_BENCH=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 2; }
# The program of a target: the file readers, and the grid's cell rules (a reader too).
program_of() {
    case $1 in
    document | settings) echo "fuzz_$1_reader" ;;
    grid) echo fuzz_grid_input ;;
    *)
        echo "$0: no target \"$1\" (document, settings, grid)" >&2
        exit 2
        ;;
    esac
}
programs=
for t in $targets; do
    programs="$programs $(program_of "$t")"
done
cmake --build "$build" --target $programs >"$build/build.log" 2>&1 ||
    { tail -50 "$build/build.log" >&2; exit 2; }

found=0
printf '%-10s %8s %12s %10s %9s\n' target seconds executions coverage findings
for t in $targets; do
    program=$build/fuzz/$(program_of "$t")
    corpus=$build/corpus-$t
    findings=$build/findings-$t
    log=$build/fuzz-$t.log
    mkdir -p "$corpus" "$findings"
    touch "$log.start"
    # The settings store says on standard error what it finds wrong: not a finding.
    quiet=0
    [ "$t" = settings ] && quiet=2
    set +e
    (cd "$build" && "$program" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 \
        -dict="$root/fuzz/tamsel.dict" -artifact_prefix="$findings/" -close_fd_mask=$quiet \
        -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$t") >"$log" 2>&1
    status=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
    n=$(find "$findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
        -o -name 'leak-*' \) -newer "$log.start" 2>/dev/null | wc -l)
    if [ "$status" -ne 0 ] && [ "$n" -eq 0 ]; then
        n=1 # stopped without an artifact: the log says why
    fi
    printf '%-10s %8s %12s %10s %9s\n' "$t" "$seconds" "${runs:-?}" "${cov:-?}" "$n"
    if [ "$n" -ne 0 ]; then
        found=1
        echo "  see $log and $findings/" >&2
    fi
done
exit $found
