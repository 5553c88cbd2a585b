#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as the client of a headless Weston of its own, on Qt's
# Wayland platform:   under-weston.sh COMMAND [ARGUMENTS...]
set -eu
. "$(dirname "$0")/serve.sh"
export XDG_RUNTIME_DIR="$scratch"
serve '[ -S "$scratch/wayland-test" ]' \
    weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 --width=1280 --height=1024
# A headless Weston has no keyboard; Qt 6.4's Wayland input method then
# crashes on the first key event, so none is loaded.
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$@"
