#!/bin/sh
# Replays a fuzz target over its corpus folders with a temporary folder of its own (TMPDIR), and
# fails when the run leaves anything behind there.
#   replay.sh <temporary folder> <fuzz target> <corpus folder>...
set -eu
tmp=$1
target=$2
shift 2
rm -rf "$tmp"
mkdir -p "$tmp"
TMPDIR=$tmp "$target" -runs=0 "$@"
left=$(ls -A "$tmp")
if [ -n "$left" ]; then
    echo "the run left in its temporary folder: $left" >&2
    exit 1
fi
