#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws docs/screenshot.png: the window after the second question is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
install_packages "${build_packages[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs" --target screenshot
QT_QPA_PLATFORM=offscreen build/release/screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"
