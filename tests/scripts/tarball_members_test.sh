#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source tarball's check (packaging/check-tarball-members.py) on a small
# tree: it names the build log and the byte-code cache nothing uses, and
# nothing else, whatever .gitignore says; without them the tree passes.
#
#   tarball_members_test.sh CHECK
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/corpus" "$tree/tools/__pycache__"
printf 'add_executable(app main.cpp)\nadd_test(NAME seeds COMMAND app corpus)\n# tools/helper.py, README\n' >"$tree/CMakeLists.txt"
printf 'Built by CMakeLists.txt.\n' >"$tree/README"
printf '#include "util.h"\n' >"$tree/main.cpp"
printf 'int twice(int);\n' >"$tree/util.h"
printf 'seed\n' >"$tree/corpus/first"
printf 'print()\n' >"$tree/tools/helper.py"
printf 'cmake output\n' >"$tree/build-release.log"
printf '\0pyc' >"$tree/tools/__pycache__/helper.cpython-311.pyc"
printf '/*.log\n__pycache__/\nbuild-release.log\n' >"$tree/.gitignore"

status=0
found=$("$check" "$tree") || status=$?
expected="FAIL: build-release.log is in the source tarball, but nothing in it names it
FAIL: tools/__pycache__/helper.cpython-311.pyc is in the source tarball, but nothing in it names it"
[ "$status" -eq 1 ] || { echo "FAIL: the check ended with $status on a tree with junk" >&2; exit 1; }
[ "$found" = "$expected" ] || { printf 'FAIL: the check said\n%s\ninstead of\n%s\n' "$found" "$expected" >&2; exit 1; }

rm -r "$tree/build-release.log" "$tree/tools/__pycache__"
"$check" "$tree" || { echo "FAIL: the tree without junk is refused" >&2; exit 1; }
echo "the check names the unused members, and only those"
