#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser page and measures it in headless Chromium: time to its
# first frame against an empty page, and its size.
#
#   bench/web.sh [RUNS]      (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
. scripts/setup.sh
install_packages "${web_test_packages[@]}"
tests/driver/web/install.sh build/web/node >/dev/null
TALVEX_NODE_DIR=build/web/node node bench/web_first_frame.mjs build/web/talvex.html "${1:-30}"
