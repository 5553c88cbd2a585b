# SPDX-License-Identifier: GPL-3.0-or-later
# 32-bit Windows (7 and later) with Debian's mingw-w64, POSIX threads flavour.
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TALVEX_MINGW_TRIPLET i686-w64-mingw32)
set(TALVEX_WINDOWS_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
