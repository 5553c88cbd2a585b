#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a package build twice, into WORK/first and WORK/second, and checks
# that the files matching GLOB in the two are byte for byte the same.
#
#   check-reproducible.sh WORK GLOB COMMAND [ARG...]
#
# COMMAND is run as `COMMAND ARG... OUT`; it must leave its packages in OUT.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 WORK GLOB COMMAND [ARG...]" >&2; exit 2; }
work=$1 glob=$2
shift 2

rm -rf "$work"
for run in first second; do
    mkdir -p "$work/$run"
    "$@" "$work/$run"
    # Apart in time, so that a build time that leaks in shows.
    [ $run = second ] || sleep 1
done

sums() {
    (cd "$work/$1" && shopt -s nullglob && files=($glob) &&
        { [ ${#files[@]} -gt 0 ] || { echo "no $glob in $work/$1" >&2; exit 1; }; } &&
        sha256sum "${files[@]}")
}
first=$(sums first)
second=$(sums second)
printf '%s\n' "$first"
if [ "$first" != "$second" ]; then
    echo "the second build differs:"
    printf '%s\n' "$second"
    for first_file in "$work"/first/$glob; do
        second_file=$work/second/${first_file##*/}
        [ -e "$second_file" ] && ! cmp -s "$first_file" "$second_file" || continue
        "$(dirname "$0")/explain-difference.sh" "$work/unpacked" "$first_file" "$second_file"
    done
    exit 1
fi
echo "both builds gave the same bytes"
