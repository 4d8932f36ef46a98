#!/bin/sh
# Runs a test program with an empty temporary folder of its own ($TMPDIR) and fails when
# the run leaves anything in it: every test removes the folders and files it makes.
tmp=$(mktemp -d) || exit 1
TMPDIR=$tmp "$@"
status=$?
left=$(ls -A "$tmp")
rm -rf "$tmp"
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
if [ -n "$left" ]; then
    echo "left in the temporary folder:" $left
    exit 1
fi
