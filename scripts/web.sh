#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser version, one self-contained page: build/web/talvex.html.
# With --test it also builds the page's tests and runs them in headless
# Chromium, Firefox and WebKit; with --scorm it builds only the page's
# SCORM 1.2 package for learning platforms,
# build/web/talvex-VERSION-scorm12.zip.
#
#   scripts/web.sh [--test | --scorm]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
test=false target=all
case "${1:-}" in
--test) test=true ;;
--scorm) target=scorm12 ;;
esac
need_packages "to build the browser page" "${web_packages[@]}"
$test && need_packages "to test the browser page" "${web_test_packages[@]}"
install_needed

# Debian's emscripten finds Debian's acorn there whichever node runs it.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
tests=OFF
$test && tests=ON
# emcmake repeats the whole configure command on stderr; CMake's own
# warnings and errors still show.
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=MinSizeRel -DTALVEX_BUILD_TESTS=$tests 2>&1 >/dev/null |
    sed '/^configure: cmake /d' >&2
cmake --build build/web -j "$jobs" --target "$target"
if $test; then
    ctest --test-dir build/web --output-on-failure -j "$jobs"
fi
ls -l build/web/talvex.html build/web/talvex-*-scorm12.zip
