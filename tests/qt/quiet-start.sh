#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program as on a machine without a desktop session, on a
# virtual X display and with no runtime folder (XDG_RUNTIME_DIR), and checks
# that it says nothing on stderr: a line there reads as trouble. A session
# bus of its own, as the other tests on X have, keeps libdbus's lookup of
# a missing one (and what it leaks) out of the sanitizer's run.
#   quiet-start.sh PROGRAM [ARG...]
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a dbus-run-session -- \
    sh -c 'exec env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM "$@" 2>"$0" >/dev/null' "$scratch/said" "$@" \
    2>"$scratch/around"
status=$?
if [ $status -ne 0 ] || [ -s "$scratch/said" ]; then
    echo "expected exit 0 and nothing on stderr; got exit $status and:"
    cat "$scratch/said"
    echo "(around it, from xvfb-run and dbus-run-session:)"
    cat "$scratch/around"
    exit 1
fi
echo ok
