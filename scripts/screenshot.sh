#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws docs/screenshot.png: the window on Linux after the second question
# is checked. With --windows also docs/windows-start.png, -middle.png and
# -end.png: the Windows program, as a Russian Windows shows it, under Wine
# on a virtual X server.
#
#   scripts/screenshot.sh [--windows]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
windows=false
case ${1:-} in
    '') ;;
    --windows) windows=true ;;
    *) echo "usage: scripts/screenshot.sh [--windows]" >&2; exit 2 ;;
esac
need_packages "to build" "${build_packages[@]}"
$windows && need_packages "to build and run the Windows program" "${windows_packages[@]}"
install_needed

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs" --target screenshot
QT_QPA_PLATFORM=offscreen build/release/screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"

if $windows; then
    cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/win64 -j "$jobs" --target screenshot
    wine=(cmake/wine-run.sh win64 build/win64/wine)
    # The prefix's own display and server, stopped however this ends.
    trap '"${wine[@]}" --stop' EXIT
    for stage in start middle end; do
        TALVEX_WINE_LOCALE=ru_RU.UTF-8 "${wine[@]}" build/win64/screenshot.exe "docs/windows-$stage.png" "$stage"
        echo "wrote docs/windows-$stage.png"
    done
fi
