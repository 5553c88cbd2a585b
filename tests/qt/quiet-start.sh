#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program as on a machine without a desktop session, on a
# virtual X display and with no runtime folder (XDG_RUNTIME_DIR), and checks
# that it says nothing on stderr: a line there reads as trouble.
#   quiet-start.sh PROGRAM [ARG...]
set -u
said=$(xvfb-run -a env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM "$@" 2>&1 >/dev/null)
status=$?
if [ $status -ne 0 ] || [ -n "$said" ]; then
    echo "expected exit 0 and nothing on stderr; got exit $status and:"
    printf '%s\n' "$said"
    exit 1
fi
echo ok
