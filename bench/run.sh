#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the start-up benchmark and runs it on the offscreen platform and,
# where Xvfb is installed, on xcb under Xvfb with a session bus.
#
#   bench/run.sh [RUNS]      (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
install_packages "${build_packages[@]}"
runs=${1:-40}

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$jobs" --target talvex_first_paint reference_first_paint empty_first_paint startup_bench
b=build/bench/bench
drivers=(talvex=$b/talvex_first_paint reference=$b/reference_first_paint empty=$b/empty_first_paint)

QT_QPA_PLATFORM=offscreen "$b/startup_bench" "$runs" "${drivers[@]}"
echo
if command -v xvfb-run >/dev/null && command -v dbus-run-session >/dev/null; then
    # Without a session bus Qt would spend milliseconds trying to start one.
    # -noreset: a desktop's X server does not reset each time its last
    # client leaves, so neither does this one.
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        dbus-run-session -- "$b/startup_bench" "$runs" "${drivers[@]}"
else
    echo "xcb: skipped (needs xvfb and dbus-run-session)"
fi
