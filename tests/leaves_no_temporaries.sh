#!/bin/sh
# Runs a test program with an empty temporary folder of its own ($TMPDIR) and fails when
# the run leaves anything in it: every test removes the folders and files it makes.
tmp=$(mktemp -d) || exit 1
# Qt makes its runtime folder in the temporary folder when the session names none: that
# one is Qt's, so it gets a folder of its own outside.
runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d) || exit 1
    XDG_RUNTIME_DIR=$runtime
    export XDG_RUNTIME_DIR
fi
TMPDIR=$tmp "$@"
status=$?
left=$(ls -A "$tmp")
rm -rf "$tmp" ${runtime:+"$runtime"}
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
if [ -n "$left" ]; then
    echo "left in the temporary folder:" $left
    exit 1
fi
