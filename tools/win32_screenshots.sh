#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs the Windows window at the start, middle and end of a test,
# run under Wine on an X display, into docs/windows-STAGE.png.
#
#   tools/win32_screenshots.sh WINE-LOADER path/to/win32_screenshot.exe
#
# WINEPREFIX and DISPLAY come from the caller; the window is cropped out
# of the whole screen.
set -euo pipefail
wine=$1
tool=$2
docs=$(cd "$(dirname "$0")/.." && pwd)/docs
for stage in start middle end; do
    out=$(mktemp)
    "$wine" "$tool" "$stage" >"$out" 2>/dev/null &
    pid=$!
    for _ in $(seq 100); do
        [ -s "$out" ] && break
        sleep 0.1
    done
    read -r left top width height <"$out"
    sleep 0.5 # the last paint
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$docs/windows-$stage.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -f "$out"
    echo "wrote docs/windows-$stage.png"
done
