#!/usr/bin/env bash
# Windows start-up benchmark under Wine, both architectures: the sizes of
# the programs, and the time from exec to the first painted window against
# the empty Win32 window built the same way, measured in the same run.
#
#   bench/windows.sh [RUNS] [WIN32-PROGRAM.exe WIN64-PROGRAM.exe]
#
# RUNS defaults to 20. The programs default to the empty window itself
# (the harness measured against itself); a program measured here prints
# its first paint as bench/win32/empty_window.cpp does, given --first-paint.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
[ -d build/win32 ] && [ -d build/win64 ] || scripts/windows.sh
. scripts/setup.sh
mkdir -p build/bench-windows
g++ -O2 -std=c++20 -Wall -Wextra -o build/bench-windows/wine_startup_bench bench/win32/wine_startup_bench.cpp

for arch in win32 win64; do
    cmake --build "build/$arch" -j "$jobs" --target empty_window windows_packages >/dev/null
    case $arch in
        win32) program=${2:-build/$arch/empty_window.exe} ;;
        win64) program=${3:-build/$arch/empty_window.exe} ;;
    esac
    echo "== $arch"
    # Sizes as shipped (without symbols) and as built.
    strip=$(grep -m1 '^CMAKE_STRIP:' "build/$arch/CMakeCache.txt" | cut -d= -f2)
    for exe in "$program" "build/$arch/empty_window.exe"; do
        "$strip" -o build/bench-windows/stripped.exe "$exe"
        printf '%-40s %9d bytes, %9d without symbols\n' "$exe" "$(stat -c %s "$exe")" \
            "$(stat -c %s build/bench-windows/stripped.exe)"
    done
    # A prefix of its own whose server stays up while the programs start.
    prefix_dir=build/bench-windows/wine-$arch
    cmake/wine-run.sh "$arch" "build/$arch/wine" --copy-to "$prefix_dir"
    # In a subshell: the next architecture gets a display of its own.
    (
        eval "$(cmake/wine-run.sh "$arch" "$prefix_dir" --env)"
        build/bench-windows/wine_startup_bench "$runs" talvex="$program" empty="build/$arch/empty_window.exe"
    ) || status=$?
    cmake/wine-run.sh "$arch" "$prefix_dir" --stop
    rm -rf "$prefix_dir"
    [ "${status:-0}" -eq 0 ] || exit "$status"
done
