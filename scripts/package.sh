#!/usr/bin/env bash
# Installs what is missing, builds the program and its Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
install_packages "${build_packages[@]}" dpkg-dev file

cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF >/dev/null
cmake --build build/package -j "$jobs"
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/talvex_*.deb
