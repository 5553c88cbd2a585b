#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as the client of a headless Weston of its own, on Qt's
# Wayland platform:   under-weston.sh COMMAND [ARGUMENTS...]
set -eu
runtime=$(mktemp -d "${TMPDIR:-/tmp}/weston.XXXXXX")
weston=
finish() {
    [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT
export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 --width=1280 --height=1024 \
    >"$runtime/weston.log" 2>&1 &
weston=$!
tries=0
until [ -S "$runtime/wayland-test" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$weston" 2>/dev/null; then
        cat "$runtime/weston.log" >&2
        echo "weston did not start" >&2
        exit 1
    fi
    sleep 0.05
done
# A headless Weston has no keyboard; Qt 6.4's Wayland input method then
# crashes on the first key event, so none is loaded.
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$@"
