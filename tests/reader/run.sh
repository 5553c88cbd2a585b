#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole test by keyboard with a real screen reader listening, judged by
# what it said; each engine with a display, session bus and speech server
# of its own:
#   tests/reader/run.sh FOLDER qt PROGRAM [chromium PAGE] [firefox PAGE]
# FOLDER/ENGINE/transcript.txt keeps what was said.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
shift
mkdir -p "$folder"
failed=
while [ $# -ge 2 ]; do
    engine=$1 target=$2
    shift 2
    echo "-- screen reader: $engine"
    TALVEX_READER_CACHE="$folder/locale" /usr/bin/python3 "$here/reader_test.py" \
        "$engine" "$target" "$folder/$engine" 2>"$folder/$engine.stderr" || failed="$failed $engine"
done
if [ -n "$failed" ]; then
    echo "screen reader: what was heard fell short on:$failed (transcripts in $folder)" >&2
    exit 1
fi
