# SPDX-License-Identifier: GPL-3.0-or-later
# 64-bit Windows (7 and later) with Debian's mingw-w64, POSIX threads flavour.
#   cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TALVEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(TALVEX_WINDOWS_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
