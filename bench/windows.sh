#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows start-up benchmark under Wine, both architectures: the sizes of
# the programs, and the time from exec to the first painted window of the
# program's own start-up (bench/win32/talvex_first_paint.cpp) against the
# empty Win32 window built the same way, measured in the same run.
#
#   bench/windows.sh [RUNS]
#
# RUNS defaults to 20.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
[ -d build/win32 ] && [ -d build/win64 ] || scripts/windows.sh
. scripts/setup.sh
mkdir -p build/bench-windows
g++ -O2 -std=c++20 -Wall -Wextra -o build/bench-windows/wine_startup_bench bench/win32/wine_startup_bench.cpp

for arch in win32 win64; do
    build=build/$arch
    cmake --build "$build" -j "$jobs" --target talvex talvex_first_paint empty_window windows_packages >/dev/null
    echo "== $arch"
    # As built, without symbols, and as the packages carry it.
    strip=$(grep -m1 '^CMAKE_STRIP:' "$build/CMakeCache.txt" | cut -d= -f2)
    zip=$(ls "$build"/packages/talvex-*.zip)
    printf '%-42s %10s %16s %12s\n' "" "as built" "without symbols" "packaged"
    for exe in "$build/talvex.exe" "$build/bench/win32/empty_window.exe"; do
        "$strip" -o build/bench-windows/stripped.exe "$exe"
        packaged=-
        [ "$exe" != "$build/talvex.exe" ] ||
            packaged=$(unzip -l "$zip" Talvex/talvex.exe | awk '$4 == "Talvex/talvex.exe" { print $1 }')
        printf '%-42s %10d %16d %12s bytes\n' "$exe" "$(stat -c %s "$exe")" \
            "$(stat -c %s build/bench-windows/stripped.exe)" "$packaged"
    done
    printf 'packages: .msi %d bytes, .zip %d bytes\n' "$(stat -c %s "${zip%.zip}.msi")" "$(stat -c %s "$zip")"
    # A prefix of its own whose server stays up while the programs start.
    prefix_dir=build/bench-windows/wine-$arch
    cmake/wine-run.sh "$arch" "$build/wine" --copy-to "$prefix_dir"
    # In a subshell: the next architecture gets a display of its own.
    (
        eval "$(cmake/wine-run.sh "$arch" "$prefix_dir" --env)"
        build/bench-windows/wine_startup_bench "$runs" talvex="$build/bench/win32/talvex_first_paint.exe" \
            empty="$build/bench/win32/empty_window.exe"
    ) || status=$?
    cmake/wine-run.sh "$arch" "$prefix_dir" --stop
    rm -rf "$prefix_dir"
    [ "${status:-0}" -eq 0 ] || exit "$status"
done
