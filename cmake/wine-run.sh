#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine in a build tree's prefix (see
# wine-prefix.sh, which it starts if need be); CMake's emulator for the
# cross builds.
#
#   wine-run.sh ARCH DIR PROGRAM [ARGS...]
#
# TALVEX_WINE_TIMEOUT (seconds, default 300) ends a program that hangs.
# TALVEX_WINE_DPI (e.g. 144) runs it at that dpi: the prefix's setting is
# changed for the run and put back after (and by the prefix's start, for a
# run killed before it could); the tests that take input run one at a
# time, and the others draw nothing.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
arch=$1 dir=$2
shift 2
# The benchmark's way of asking for the prefix's own commands.
case ${1:-} in
    --prepare) exec "$here/wine-prefix.sh" "$arch" "$dir" start ;;
    --stop|--copy-to|--env) exec "$here/wine-prefix.sh" "$arch" "$dir" "${1#--}" "${@:2}" ;;
esac
[ -e "$dir/ready" ] && { [ -n "${DISPLAY:-}" ] || [ -s "$dir/display" ]; } ||
    "$here/wine-prefix.sh" "$arch" "$dir" start
. "$here/wine-env.sh"

run() { timeout -k 10 "${TALVEX_WINE_TIMEOUT:-300}" "$loader" "$@"; }
dpi=${TALVEX_WINE_DPI:-}
if [ -z "$dpi" ]; then
    run "$@"
    exit
fi

case $dpi in
    *[!0-9]*) echo "wine-run.sh: TALVEX_WINE_DPI must be a number of dots per inch" >&2; exit 2 ;;
esac
set_dpi "$dpi"
trap 'set_dpi 96' EXIT
run "$@"
