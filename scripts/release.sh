#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release set into one folder: the Debian package, the MSI and
# the portable .zip of each Windows architecture, the web page and its
# SCORM 1.2 package (where scripts/web.sh is there to build them), the
# teacher's and the administrator's guides as web pages with their
# pictures inside (packaging/guide_html.py), the source of the same commit
# as talvex-VERSION.tar.gz, and SHA256SUMS. The same commit gives the same
# bytes.
#
#   scripts/release.sh [--uncommitted] [OUT]      (OUT: build/release-set)
#
# The programs are built from the work tree and the source tarball from the
# last commit, so a work tree with changes is refused: --uncommitted builds
# it all the same (the test command's check of the set does).
set -euo pipefail
cd "$(dirname "$0")/.."
uncommitted=false
[ "${1:-}" = --uncommitted ] && { uncommitted=true; shift; }
out=$(realpath -m "${1:-build/release-set}")

# Before any package is installed for it.
[ -e .git ] || { echo "$0: the release set is built from a git checkout (the source tarball comes from git); in a tree unpacked from the tarball, scripts/package.sh, scripts/windows.sh and scripts/web.sh build its packages" >&2; exit 1; }
. scripts/setup.sh
need_packages "to build" "${build_packages[@]}"
need_packages "to package" dpkg-dev file git python3
need_packages "to build for Windows" "${windows_packages[@]}"
install_needed

if ! $uncommitted && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "$0: the work tree has changes that are not committed; the source tarball would not be the programs' source. Commit them first (or pass --uncommitted for a trial set)." >&2
    exit 1
fi
. packaging/source-date-epoch.sh
version=$(sed -n 's/^project(talvex VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "$0: no version in CMakeLists.txt" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"

echo "-- Debian package"
packaging/build-deb.sh build/package
cp build/package/talvex_*.deb "$out/"

# The trees scripts/windows.sh builds and tests: the MSIs released are the
# ones their tests install.
echo "-- Windows packages"
scripts/windows.sh >/dev/null
for arch in win32 win64; do
    cp "build/$arch/packages/talvex-$version-$arch.msi" "build/$arch/packages/talvex-$version-$arch.zip" "$out/"
done

if [ -x scripts/web.sh ]; then
    echo "-- web page"
    scripts/web.sh
    cp build/web/talvex.html "build/web/talvex-$version-scorm12.zip" "$out/"
fi

# The guides for the teacher and the administrator who take the set, as
# pages any school computer opens.
packaging/guide_html.py "$out"

echo "-- source"
# git's tar carries the commit's time on every member and writes it into
# packaging/source-date, which the packages built from the tarball take;
# the members' modes are set here rather than by whoever's git settings;
# gzip without a name or a time of its own.
git -c tar.umask=0022 archive --format=tar --prefix="talvex-$version/" HEAD | gzip -9n >"$out/talvex-$version.tar.gz"

(cd "$out" && LC_ALL=C ls | grep -vx SHA256SUMS | xargs sha256sum >SHA256SUMS)
echo "the release set, in $out:"
(cd "$out" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %10d  %s\n", $5, $NF }')
