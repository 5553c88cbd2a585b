#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and its SCORM package alone, from scratch, in a tree of
# its own under OUT, and leaves them in OUT: build-page.sh SOURCE OUT
set -euo pipefail
source=$1 out=$2
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$source" -B "$out/tree" -DCMAKE_BUILD_TYPE=MinSizeRel -DTALVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/tree" -j "$(nproc)" >/dev/null
cp "$out/tree/talvex.html" "$out"/tree/talvex-*-scorm12.zip "$out/"
