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

# The CPU seconds a unit takes when replayed alone; empty when that cannot be measured.
cpu_seconds() {
    command -v /usr/bin/time >/dev/null 2>&1 || return 0
    (cd "$build" && /usr/bin/time -f 'cpu %U %S' "$1" -timeout=600 -rss_limit_mb=1024 "$2") 2>&1 |
        awk '/^cpu / { printf "%.2f\n", $2 + $3 }' | tail -1
}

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
    # One worker process (-fork=1) that is restarted after a finding, so the campaign goes
    # on for its whole time and collects every finding. Its 2-second timeout is wall-clock
    # time: on a loaded machine a unit can wait that long for a processor, so each
    # timeout is replayed alone below and counts only if it needs that much CPU time.
    set +e
    (cd "$build" && "$program" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
        -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 \
        -dict="$root/fuzz/tamsel.dict" -artifact_prefix="$findings/" -close_fd_mask=$quiet \
        -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$t") >"$log" 2>&1
    status=$?
    set -e
    # The worker's own counts are in its lines "#EXECUTIONS: cov: N ...".
    runs=$(sed -n 's/^#\([0-9][0-9]*\): cov: .*/\1/p' "$log" | tail -1)
    [ -n "$runs" ] || runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
    find "$findings" -type f -name 'timeout-*' -newer "$log.start" | while read -r f; do
        cpu=$(cpu_seconds "$program" "$f")
        if [ -n "$cpu" ] && awk "BEGIN { exit !($cpu < 2) }"; then
            mv "$f" "$findings/slow-under-load-${f##*/timeout-}"
            echo "  $t: ${f##*/} needs ${cpu}s of CPU alone: the machine's load, not a finding" >&2
        fi
    done
    n=$(find "$findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
        -o -name 'leak-*' \) -newer "$log.start" 2>/dev/null | wc -l)
    # The worker's status is that of its last finding; without "exiting" in the log the
    # run itself stopped short.
    if [ "$status" -ne 0 ] && [ "$n" -eq 0 ] && ! grep -q '^INFO: exiting: ' "$log"; then
        n=1 # stopped without an artifact: the log says why
    fi
    printf '%-10s %8s %12s %10s %9s\n' "$t" "$seconds" "${runs:-?}" "${cov:-?}" "$n"
    if [ "$n" -ne 0 ]; then
        found=1
        echo "  see $log and $findings/" >&2
    fi
done
exit $found
