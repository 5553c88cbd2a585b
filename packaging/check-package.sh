#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks what it
# holds with the distribution's own tools, and starts the installed program
# from a scratch root.
#
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=org.talvex.Talvex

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
    /usr/share/doc/talvex/copyright
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents" || { echo "missing from the package: $path"; exit 1; }
done
dpkg-deb --field "$deb" Depends | grep -q fonts-liberation2 || { echo "Depends lacks fonts-liberation2"; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends lacks the Qt libraries"; exit 1; }

# Errors and warnings fail; lintian refuses to run as root without being told.
lintian --fail-on error,warning --allow-root "$deb"

root="$work/root"
dpkg -x "$deb" "$root"
talvex="$root/usr/bin/talvex"

# No display: one line and exit code 1, not a toolkit abort.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$talvex" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "without a display the exit code was $status"; exit 1; }
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || { echo "without a display it said: $message"; exit 1; }
echo "without a display: $message"

# On a real X server the installed program opens its window.
QT_QPA_PLATFORM=xcb xvfb-run -a -e "$work/xvfb.log" sh -c '
    "$1" >"$2" 2>&1 & pid=$!
    for _ in $(seq 150); do
        # Matched by its class and size: how xwininfo prints titles depends on the locale.
        if xwininfo -root -tree | grep -qF "(\"talvex\" \"talvex\")  649x466"; then kill $pid; exit 0; fi
        kill -0 $pid 2>/dev/null || break
        sleep 0.2
    done
    kill $pid 2>/dev/null; echo "no window appeared; the program said:"; cat "$2"; exit 1' sh "$talvex" "$work/talvex.log" ||
    { cat "$work/xvfb.log"; exit 1; }
echo "the installed program opened its window"
