#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the start-up benchmark and runs it on the offscreen platform and,
# where Xvfb is installed, on xcb under Xvfb with a session bus: as is, on
# a GNOME desktop with Debian's GTK 3 platform theme, and cold (the
# drivers' own libraries and fonts dropped from the page cache first).
#
#   bench/run.sh [RUNS]      (default 40; the cold runs take a quarter)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
install_packages "${build_packages[@]}" qt6-gtk-platformtheme strace
runs=${1:-40}
cold_runs=$(( (runs + 3) / 4 ))

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$jobs" --target talvex_first_paint reference_first_paint empty_first_paint startup_bench
b=build/bench/bench
drivers=(talvex=$b/talvex_first_paint reference=$b/reference_first_paint empty=$b/empty_first_paint)

QT_QPA_PLATFORM=offscreen "$b/startup_bench" "$runs" "${drivers[@]}"
echo
if ! command -v xvfb-run >/dev/null || ! command -v dbus-run-session >/dev/null; then
    echo "xcb: skipped (needs xvfb and dbus-run-session)"
    exit 0
fi

# -noreset: a desktop's X server does not reset each time its last
# client leaves, so neither does this one. Without a session bus Qt would
# spend milliseconds trying to start one.
on_x() {
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -noreset" dbus-run-session -- "$@"
}

# The files the drivers open that a cold start reads from disk: libraries,
# Qt's plugins, fonts. Found by tracing one start of each.
cold_files=build/bench/cold-files.txt
trace=build/bench/open-trace
for driver in "${drivers[@]}"; do
    on_x strace -f -qq -e trace=open,openat -e status=successful -o "$trace.${driver%%=*}" "${driver#*=}" >/dev/null
done
cat "$trace".* | grep -oE '"[^"]+"' | tr -d '"' | grep -E '\.so(\.[0-9.]+)?$|\.(ttf|otf|pfb|pcf(\.gz)?)$' |
    sort -u >"$cold_files"
for driver in "${drivers[@]}"; do realpath "${driver#*=}" >>"$cold_files"; done
rm -f "$trace".*
on_x env -u XDG_CURRENT_DESKTOP "$b/startup_bench" "$runs" "${drivers[@]}"
echo
echo "== GNOME with the GTK 3 platform theme"
on_x env XDG_CURRENT_DESKTOP=GNOME "$b/startup_bench" "$runs" "${drivers[@]}"
echo
echo "== cold"
on_x env -u XDG_CURRENT_DESKTOP "$b/startup_bench" --cold "$cold_files" "$cold_runs" "${drivers[@]}"
