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

# Every time in the archive is the last commit's; outside git, the
# changelog's. CPack stamps every member with it.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -e "$src/.git" ] && command -v git >/dev/null; then
        SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$src/packaging/changelog" | head -n 1)" +%s)
    fi
fi
export SOURCE_DATE_EPOCH
# The modes of the directories the install creates follow the umask.
umask 022

cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
rm -f "$out"/talvex_*.deb
cpack --config "$out/CPackConfig.cmake" -B "$out" >/dev/null
