#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on X under the openbox window manager, which frames the
# program's windows as a desktop does; for a display xvfb-run opened:
#   xvfb-run -a -s "-screen 0 WxHx24" under-openbox.sh COMMAND [ARGUMENTS...]
set -eu
. "$(dirname "$0")/serve.sh"
# Ready once it names itself on the root window.
serve "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" \
    env XDG_CONFIG_HOME="$scratch" openbox --sm-disable
QT_QPA_PLATFORM=xcb "$@"
