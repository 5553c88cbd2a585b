#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on X under the openbox window manager, which frames the
# program's windows as a desktop does; for a display xvfb-run opened:
#   xvfb-run -a -s "-screen 0 WxHx24" under-openbox.sh COMMAND [ARGUMENTS...]
set -eu
config=$(mktemp -d "${TMPDIR:-/tmp}/openbox.XXXXXX")
openbox=
finish() {
    [ -n "$openbox" ] && kill "$openbox" 2>/dev/null && wait "$openbox" 2>/dev/null
    rm -rf "$config"
}
trap finish EXIT
XDG_CONFIG_HOME="$config" openbox --sm-disable >"$config/openbox.log" 2>&1 &
openbox=$!
# Ready once it names itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$openbox" 2>/dev/null; then
        cat "$config/openbox.log" >&2
        echo "openbox did not start" >&2
        exit 1
    fi
    sleep 0.05
done
QT_QPA_PLATFORM=xcb "$@"
