#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built tree, checks what it
# holds with the distribution's own tools, and starts the installed program
# from a scratch root.
#
#   check-package.sh BUILD_DIR DESKTOP_ID
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR DESKTOP_ID" >&2; exit 2; }
build=$(cd "$1" && pwd)
id=$2
# Scratch files, lintian's and xvfb-run's included, stay in the build tree.
work=$(mktemp -d "$build/check-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
src=$(cd "$(dirname "$0")/.." && pwd)

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/talvex_*.deb)
echo "built $(basename "$deb")"

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expected=(
    /usr/bin/talvex
    /usr/share/applications/$id.desktop
    /usr/share/metainfo/$id.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/man/man1/talvex.1.gz
    /usr/share/man/ru/man1/talvex.1.gz
    /usr/share/doc/talvex/copyright
    /usr/share/doc/talvex/changelog.Debian.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents" || { echo "missing from the package: $path"; exit 1; }
done
for needed in fonts-liberation2 qt6-translations-l10n; do
    dpkg-deb --field "$deb" Depends | grep -q "$needed" || { echo "Depends lacks $needed"; exit 1; }
done
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends lacks the Qt libraries"; exit 1; }

# Errors and warnings fail; lintian refuses to run as root without being told.
lintian --fail-on error,warning --allow-root --pedantic -I -E "$deb"

root="$work/root"
dpkg -x "$deb" "$root"
talvex="$root/usr/bin/talvex"

# Position independent, stack protector, checked functions, read-only
# relocations bound at start. Control-flow protection is left out: Debian
# 12's own build flags do not ask for it.
hardening-check --nocfprotection "$talvex"

# The licence, the same wherever it is stated.
cmp -s "$src/COPYING" /usr/share/common-licenses/GPL-3 || { echo "COPYING is not the text of the GPL 3"; exit 1; }
copyright="$root/usr/share/doc/talvex/copyright"
awk '/^Files: \*$/ {f=1; next} f && /^License:/ {print; exit}' "$copyright" | grep -qx 'License: GPL-3+' ||
    { echo "copyright: the files are not under GPL-3+"; exit 1; }
grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || { echo "copyright does not point at the common licence"; exit 1; }
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    { echo "metainfo: project_license is not GPL-3.0-or-later"; exit 1; }
grep -qF '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
    { echo "metainfo: metadata_license is not CC0-1.0"; exit 1; }
echo "licence: GPL-3+ in copyright, GPL-3.0-or-later in metainfo"

# No display: one line and exit code 1, not a toolkit abort.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$talvex" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "without a display the exit code was $status"; exit 1; }
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || { echo "without a display it said: $message"; exit 1; }
echo "without a display: $message"

# On a real X server the installed program opens its window and, started
# with a launch id as a desktop starts it (StartupNotify=true), ends the
# launch feedback: the startup-notification message on the root window.
QT_QPA_PLATFORM=xcb DESKTOP_STARTUP_ID=talvex-check_TIME0 xvfb-run -a -e "$work/xvfb.log" sh -c '
    xev -root -event property >"$3" 2>&1 & xev=$!
    sleep 0.3
    "$1" >"$2" 2>&1 & pid=$!
    for _ in $(seq 150); do
        # Matched by its class and size: how xwininfo prints titles depends on the locale.
        if xwininfo -root -tree | grep -qF "(\"talvex\" \"talvex\")  649x466"; then
            sleep 0.5; kill $pid $xev
            grep -q _NET_STARTUP_INFO_BEGIN "$3" && exit 0
            echo "the window showed without ending the launch feedback"; exit 1
        fi
        kill -0 $pid 2>/dev/null || break
        sleep 0.2
    done
    kill $pid $xev 2>/dev/null; echo "no window appeared; the program said:"; cat "$2"; exit 1' \
    sh "$talvex" "$work/talvex.log" "$work/xev.log" ||
    { cat "$work/xvfb.log"; exit 1; }
echo "the installed program opened its window and ended the launch feedback"
