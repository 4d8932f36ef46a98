#!/usr/bin/env bash
# Records the golden outputs (every generated cash flow and every example, long doubles in
# hexadecimal) that tests/golden compares bit for bit. Record only from a build whose
# results are known good, before a change that must not move any result.
#
#   scripts/record_golden.sh [BUILD_DIR] [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/tests/golden/golden_outputs.txt}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cmake --build "$build" --target golden_outputs
TAMSEL_DATA_DIR=$data TAMSEL_LOCALE=en_US.UTF-8 \
    "$build/tests/golden/golden_outputs" record "$out" "$root/examples"
