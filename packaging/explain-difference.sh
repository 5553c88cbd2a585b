#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Says how two builds of one package differ, so that a difference can be
# traced from the one run that saw it: the files inside a .deb that differ,
# a .zip's listing (names, modes, times, sizes), else the first bytes.
#
#   explain-difference.sh WORK FIRST SECOND
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 WORK FIRST SECOND" >&2; exit 2; }
work=$1 first=$2 second=$3
echo "-- how ${first##*/} differs:"
case $first in
    *.deb)
        rm -rf "$work"
        mkdir -p "$work/first" "$work/second"
        dpkg-deb -R "$first" "$work/first" && dpkg-deb -R "$second" "$work/second" &&
            diff -rq "$work/first" "$work/second"
        # The members' modes and times are in the archive, not the files.
        diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second")
        ;;
    *.zip) diff <(zipinfo -l "$first" | tail -n +2) <(zipinfo -l "$second" | tail -n +2) ;;
    *) cmp "$first" "$second" | head -n 1 ;;
esac
exit 0
