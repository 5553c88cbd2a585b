#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and starts it.
#
#   scripts/run.sh [--headless]
#
# --headless starts it on a virtual X display (Xvfb), for a machine
# without a desktop; the window is drawn there and nobody sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
headless=0
case "${1:-}" in
    "") ;;
    --headless) headless=1 ;;
    *) echo "usage: $0 [--headless]" >&2; exit 2 ;;
esac
. scripts/setup.sh
need_packages "to build" "${build_packages[@]}"
[ $headless -eq 0 ] || need_packages "to run without a display" "${headless_packages[@]}"
install_needed

cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF >/dev/null
cmake --build build/app -j "$jobs" --target talvex
if [ $headless -eq 0 ]; then
    # The program's own advice names itself; from here the right command is ours.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "talvex: no display to show the window on; without a desktop run: $0 --headless" >&2
        exit 1
    fi
    exec build/app/talvex
fi
echo "Talvex runs on a virtual display; Ctrl+C ends it." >&2
# Qt wants a private runtime folder, which a session without a desktop
# lacks, and xvfb-run leaves its scratch folder behind when stopped by a
# signal: both go into one temporary folder, removed when the program ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# A signal to the whole group (Ctrl+C, a job runner, a closed terminal) is
# the program's alone to die of: xvfb-run ignores it and ends the display
# once the program is gone, as after a normal exit. The program gets the
# default handling back, since a shell that started this one in the
# background may have left SIGINT ignored: the program would outlive the
# display and report a broken X connection. The shell between them would
# report «Terminated» or «Hangup» where Ctrl+C says nothing; it names
# only a signal the group did not get (a crash).
ended_quietly='exec 3>&2 2>/dev/null
(exec env --default-signal=HUP,INT,QUIT,TERM "$@" 2>&3 3>&-)
status=$?
case $status in
    129|130|131|143) ;;
    1[3-9][0-9]) echo "$1: ended by signal $(kill -l $status)" >&3 ;;
esac
exit $status'
XDG_RUNTIME_DIR=$scratch TMPDIR=$scratch QT_QPA_PLATFORM=xcb \
    env --ignore-signal=HUP,INT,QUIT,TERM xvfb-run -a -s "-screen 0 1024x768x24" \
    sh -c "$ended_quietly" sh build/app/talvex
