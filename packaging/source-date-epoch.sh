# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package builds: exports SOURCE_DATE_EPOCH, the one time
# stamp a package may carry. A value already set wins; then the last
# commit's time; outside git, the commit time the source tarball recorded
# in packaging/source-date (git archive fills it in); failing that, the
# date of the newest changelog entry.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    talvex_src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ -e "$talvex_src/.git" ] && command -v git >/dev/null; then
        SOURCE_DATE_EPOCH=$(git -C "$talvex_src" log -1 --format=%ct)
    elif grep -qx '[0-9][0-9]*' "$talvex_src/packaging/source-date" 2>/dev/null; then
        SOURCE_DATE_EPOCH=$(cat "$talvex_src/packaging/source-date")
    else
        SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$talvex_src/packaging/changelog" | head -n 1)" +%s)
    fi
    unset talvex_src
fi
export SOURCE_DATE_EPOCH
