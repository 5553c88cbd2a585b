#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program where no window can be shown and checks the one line
# it prints: the command to run it from where it was started, or the
# window system missing.
#   without-a-display.sh PROGRAM
set -u
program=$(realpath "$1")
build=$(dirname "$program")
sources=$(realpath "$(dirname "$0")/../..")
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/talvex"

expect() {
    expected=$1
    shift
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || [ "$said" != "$expected" ]; then
        echo "expected exit 1 and: $expected"
        echo "got exit $status and: $said"
        exit 1
    fi
}

line="talvex: cannot open a display to show the window; start it from a desktop session, or without one under a virtual display:"
# From a build tree as from anywhere else: by its path from where it was
# started.
(cd "$sources" && expect "$line xvfb-run -a ${program#"$sources"/}" "$program") || exit 1
(cd "$build" && expect "$line xvfb-run -a ./talvex" ./talvex) || exit 1
# Installed: by its name.
(cd "$copy" && expect "$line xvfb-run -a talvex" env PATH="$copy:$PATH" talvex) || exit 1
# Anywhere else: by its path.
(cd "$copy" && expect "$line xvfb-run -a ./talvex" ./talvex) || exit 1
(cd "$build" && expect 'talvex: the window system "nowhere" is not installed' env QT_QPA_PLATFORM=nowhere ./talvex) || exit 1
echo ok
