#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows programs and packages for both architectures with
# mingw-w64 (build/win32, build/win64) and, with --test, runs their tests
# under Wine on a virtual X server.
#
#   scripts/windows.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
need_packages "to build and test for Windows" "${windows_packages[@]}"
install_needed

test=false
[ "${1:-}" = --test ] && test=true
for arch in win32 win64; do
    case $arch in
        win32) toolchain=cmake/toolchain-mingw-i686.cmake ;;
        win64) toolchain=cmake/toolchain-mingw-x86_64.cmake ;;
    esac
    echo "-- $arch"
    cmake -S . -B "build/$arch" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "build/$arch" -j "$jobs"
    if $test; then
        # Each tree stops its own Wine server and Xvfb when its tests end.
        ctest --test-dir "build/$arch" --output-on-failure -j "$jobs"
    fi
done
ls -l build/win32/packages/*.msi build/win32/packages/*.zip build/win64/packages/*.msi build/win64/packages/*.zip
