#!/usr/bin/env bash
# The outputs of tamsel-cli over every example document, for checking that a change of
# structure leaves every result byte for byte the same.
#
#   scripts/example_outputs.sh record DIR [CLI]    write the outputs into DIR
#   scripts/example_outputs.sh compare DIR [CLI]   compare today's outputs with DIR
#
# For each example: `calc --format json`, `calc --format text`, `calc --format csv` and
# `export` to .xml, .tm1 and .rv5, each with its exit status and its messages. CLI
# defaults to build/cli/tamsel-cli. Settings go to a fresh data folder; the locale is
# United States, the one the examples were saved under.
set -euo pipefail

mode=${1:-}
dir=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${3:-$root/build/cli/tamsel-cli}
if [[ ( $mode != record && $mode != compare ) || -z $dir ]]; then
    echo "usage: $0 record|compare DIR [CLI]" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAMSEL_DATA_DIR=$work/data TAMSEL_LOCALE=en_US.UTF-8
mkdir -p "$work/data" "$work/out"

for doc in "$root"/examples/*.tm1 "$root"/examples/*.rv5; do
    [[ -e $doc ]] || continue
    name=$(basename "$doc")
    for format in json text csv; do
        status=0
        "$cli" calc "$doc" --format "$format" >"$work/out/$name.$format" \
            2>"$work/out/$name.$format.err" || status=$?
        echo "$status" >"$work/out/$name.$format.status"
    done
    for ext in xml tm1 rv5; do
        status=0
        "$cli" export "$doc" "$work/out/$name.export.$ext" \
            >/dev/null 2>"$work/out/$name.export.$ext.err" || status=$?
        echo "$status" >"$work/out/$name.export.$ext.status"
    done
done

if [[ $mode == record ]]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -a "$work/out/." "$dir/"
    echo "recorded $(ls "$dir" | wc -l) files in $dir"
else
    if diff -r "$dir" "$work/out"; then
        echo "every example output is byte for byte the same"
    else
        echo "example outputs differ (see above)" >&2
        exit 1
    fi
fi
