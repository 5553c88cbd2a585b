#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows start-up benchmark under Wine, both architectures: the sizes of
# the programs, and the time from exec to the first painted window of the
# program's own start-up (bench/win32/talvex_first_paint.cpp) against the
# same window built plainly (reference) and the empty Win32 window, all
# built the same way and measured in the same run, on a desktop that is
# already up, as a Windows desktop is.
#
#   bench/windows.sh [RUNS]
#
# RUNS defaults to 20.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
[ -d build/win32 ] && [ -d build/win64 ] || scripts/windows.sh
. scripts/setup.sh
# The harness runs on this machine: the benchmark's tree without the window.
host=build/bench-windows
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_WINDOW=OFF -DTALVEX_BUILD_TESTS=OFF \
    -DTALVEX_BUILD_BENCH=ON >/dev/null
cmake --build "$host" -j "$jobs" --target startup_bench >/dev/null

for arch in win32 win64; do
    build=build/$arch
    b=$build/bench/win32
    cmake --build "$build" -j "$jobs" --target talvex talvex_first_paint reference_window empty_window wine_desktop \
        windows_packages >/dev/null
    echo "== $arch"
    # As built, without symbols, and as the packages carry it.
    strip=$(grep -m1 '^CMAKE_STRIP:' "$build/CMakeCache.txt" | cut -d= -f2)
    zip=$(ls "$build"/packages/talvex-*.zip)
    printf '%-42s %10s %16s %12s\n' "" "as built" "without symbols" "packaged"
    for exe in "$build/talvex.exe" "$b/reference_window.exe" "$b/empty_window.exe"; do
        "$strip" -o "$host/stripped.exe" "$exe"
        packaged=-
        [ "$exe" != "$build/talvex.exe" ] ||
            packaged=$(unzip -l "$zip" Talvex/talvex.exe | awk '$4 == "Talvex/talvex.exe" { print $1 }')
        printf '%-42s %10d %16d %12s bytes\n' "$exe" "$(stat -c %s "$exe")" \
            "$(stat -c %s "$host/stripped.exe")" "$packaged"
    done
    printf 'packages: .msi %d bytes, .zip %d bytes\n' "$(stat -c %s "${zip%.zip}.msi")" "$(stat -c %s "$zip")"
    # A prefix of its own whose server stays up while the programs start.
    prefix_dir=$host/wine-$arch
    cmake/wine-prefix.sh "$arch" "$build/wine" copy-to "$prefix_dir"
    # In a subshell: the next architecture gets a display of its own.
    (
        eval "$(cmake/wine-prefix.sh "$arch" "$prefix_dir" env)"
        # The desktop up before the first start and until the last; its
        # output in a file, which the desktop process keeps open.
        "$WINELOADER" "$b/wine_desktop.exe" >"$prefix_dir/desktop.out" 2>&1 </dev/null &
        for _ in $(seq 200); do
            grep -q ready "$prefix_dir/desktop.out" 2>/dev/null && break
            sleep 0.1
        done
        grep -q ready "$prefix_dir/desktop.out" || { echo "bench/windows.sh: Wine's desktop did not start" >&2; exit 1; }
        "$host/bench/startup_bench" --wine "$runs" talvex="$b/talvex_first_paint.exe" \
            reference="$b/reference_window.exe" empty="$b/empty_window.exe"
    ) || status=$?
    cmake/wine-prefix.sh "$arch" "$prefix_dir" stop
    rm -rf "$prefix_dir"
    [ "${status:-0}" -eq 0 ] || exit "$status"
done
