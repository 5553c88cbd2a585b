#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program where no window can be shown and checks the one line
# it prints: the command to run it from here, or the window system missing.
#   without-a-display.sh PROGRAM
set -u
program=$1
cd "$(dirname "$program")" || exit 1
name=./$(basename "$program")

expect() {
    expected=$1
    shift
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$name" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || [ "$said" != "$expected" ]; then
        echo "expected exit 1 and: $expected"
        echo "got exit $status and: $said"
        exit 1
    fi
}

expect "talvex: cannot open a display to show the window; start it from a desktop session, or without one under a virtual display: xvfb-run -a $name"
expect 'talvex: the window system "nowhere" is not installed' QT_QPA_PLATFORM=nowhere
echo ok
