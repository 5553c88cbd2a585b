#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds a release tree in OUT and makes the Debian package
# there. The same commit gives the same bytes, whenever and wherever built.
#
#   build-deb.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
out=$1

# CPack stamps every member of the archive with this time.
. "$src/packaging/source-date-epoch.sh"
# The modes of the directories the install creates follow the umask.
umask 022

# Debian's own compiler and linker flags (hardening, -O2, the source's path
# mapped away), as a Debian package build takes them; they replace the
# release configuration's optimisation. The build tree's path is mapped
# away too: the debugging information it is in goes, but the build id
# computed over it stays.
out=$(realpath -m "$out")
cd "$src"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$out=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" -DTALVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
rm -f "$out"/talvex_*.deb
cpack --config "$out/CPackConfig.cmake" -B "$out" >/dev/null
