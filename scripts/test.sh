#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test headless:
#   1. the release build: every test, the package and its validators;
#   2. the whole tree again under AddressSanitizer and UBSan, leaks included;
#   3. the libFuzzer targets, each for a bounded time;
#   4. both Windows programs and packages, their tests under Wine;
#   5. the browser page, its tests in headless Chromium and Firefox;
#   6. a whole test with a real screen reader listening, on the Qt program
#      and the page in both browsers, judged by what it said;
#   7. the release set (scripts/release.sh), twice, to the same bytes, in a
#      git checkout; then its packages again from its source tarball alone.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
need_packages "to build" "${build_packages[@]}"
need_packages "to test" "${test_packages[@]}"
need_packages "to build and test for Windows" "${windows_packages[@]}"
need_packages "to build and test the browser page" "${web_packages[@]}" "${web_test_packages[@]}"
need_packages "to hear the program through a screen reader" "${reader_packages[@]}"
install_needed

export QT_QPA_PLATFORM=offscreen

echo "== release build"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_BUILD_BENCH=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== sanitizer build"
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS=$sanitizers"
cmake --build build/sanitize -j "$jobs"
# The package and file validators do not run our code; the release pass has them.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -E 'debian_package|_is_valid$'

echo "== fuzzing"
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALVEX_BUILD_WINDOW=OFF -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_FUZZERS=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

echo "== windows"
scripts/windows.sh --test

echo "== web"
scripts/web.sh --test

echo "== screen reader"
tests/reader/run.sh build/reader qt build/release/talvex chromium build/web/talvex.html firefox build/web/talvex.html

# Each package is built twice from scratch by its own test; this checks the
# set as assembled: the tarball, the copies and the sums.
echo "== release set"
if [ -e .git ]; then
    packaging/check-reproducible.sh build/release-set-check '*' scripts/release.sh --uncommitted
    # The tarball holds the last commit: changes not committed would show as
    # differences that a release (always from a commit) cannot have.
    if [ -z "$(git status --porcelain --untracked-files=no)" ]; then
        packaging/check-source-tarball.sh build/release-set-check/first build/release-set-check/from-tarball
    else
        echo "the set from its source tarball: skipped, the work tree has changes that are not committed"
    fi
else
    # The source tarball has no history to make a tarball from.
    echo "skipped: not a git checkout (scripts/release.sh builds the set from one)"
fi
