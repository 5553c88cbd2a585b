#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
install_packages "${build_packages[@]}"

cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF >/dev/null
cmake --build build/app -j "$jobs" --target talvex
exec build/app/talvex
