#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds a release set's packages from its source tarball alone, as
# someone without the git history would, with the tarball's own scripts,
# and checks that each comes out byte for byte as in the set. First, that
# the tarball holds nothing the source does not use (check-tarball-members.py).
#
#   check-source-tarball.sh SET WORK
#
# The tree is unpacked under WORK, away from the checkout, with modes and a
# umask other than the checkout's, and built with no SOURCE_DATE_EPOCH
# given: the date, the modes and the path must all come from the tarball.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SET WORK" >&2; exit 2; }
set_dir=$(realpath "$1") work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
tarballs=("$set_dir"/talvex-*.tar.gz)
[ ${#tarballs[@]} -eq 1 ] || { echo "FAIL: not one source tarball in $set_dir" >&2; exit 1; }
tarball=${tarballs[0]}
src=$work/$(basename "$tarball" .tar.gz)

rm -rf "$work"
mkdir -p "$work"
tar -xzf "$tarball" -C "$work"
[ -d "$src" ] || { echo "FAIL: $(basename "$tarball") does not unpack into $(basename "$src")/" >&2; exit 1; }
[ ! -e "$src/.git" ] || { echo "FAIL: the tarball carries .git" >&2; exit 1; }
"$here/check-tarball-members.py" "$src" >&2 || exit 1
chmod -R g+w "$src"
umask 002
unset SOURCE_DATE_EPOCH

# The three builds share nothing but the machine: side by side they take
# about as long as the longest alone (the Windows one, which builds its
# tests too: about 45 s on the development machine, 70 s one after another).
cd "$src"
steps=() pids=()
for step in package windows web; do
    [ -x "scripts/$step.sh" ] || continue
    echo "-- scripts/$step.sh (log: $work/$step.log)"
    ( start=$SECONDS; "scripts/$step.sh" >"$work/$step.log" 2>&1
      status=$?; echo "scripts/$step.sh: $((SECONDS - start)) s" >>"$work/$step.log"; exit $status ) &
    steps+=("$step") pids+=($!)
done
failed=0
for i in "${!steps[@]}"; do
    wait "${pids[$i]}" && { tail -n 1 "$work/${steps[$i]}.log"; continue; }
    tail -n 30 "$work/${steps[$i]}.log" >&2
    echo "FAIL: scripts/${steps[$i]}.sh" >&2
    failed=1
done
# The guides' pages take a moment.
packaging/guide_html.py build/guides >"$work/guides.log" 2>&1 || { cat "$work/guides.log" >&2; echo "FAIL: packaging/guide_html.py" >&2; failed=1; }
[ $failed -eq 0 ] || exit 1

# Each file of the set but the tarball and the sums is a package or a
# guide's page the scripts leave in build/ under the same name.
status=0
for released in "$set_dir"/*; do
    name=${released##*/}
    [ "$released" = "$tarball" ] || [ "$name" = SHA256SUMS ] && continue
    rebuilt=$(find build -name "$name" -type f -not -path '*/stage-*' -not -path '*/upgrade-test/*' | head -n 1)
    if [ -z "$rebuilt" ]; then
        echo "FAIL: $name is not built from the tarball"
        status=1
    elif cmp -s "$released" "$rebuilt"; then
        echo "same bytes: $name"
    else
        echo "FAIL: $name built from the tarball differs from the set's"
        "$here/explain-difference.sh" "$work/unpacked" "$released" "$rebuilt"
        status=1
    fi
done
# The unpacked tree and its builds stay behind only to look into a failure.
[ $status -eq 0 ] && rm -rf "$src" "$work/unpacked" && echo "the tarball rebuilds the set's packages"
exit $status
