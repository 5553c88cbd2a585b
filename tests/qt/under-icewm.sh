#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on X under the IceWM window manager, which, unlike
# openbox, draws a frame's buttons as the program's Motif hints ask; for a
# display xvfb-run opened:
#   xvfb-run -a under-icewm.sh COMMAND [ARGUMENTS...]
set -eu
. "$(dirname "$0")/serve.sh"
# Ready once it names itself on the root window; its settings and session
# files go to the scratch folder.
serve "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" env HOME="$scratch" icewm
QT_QPA_PLATFORM=xcb "$@"
