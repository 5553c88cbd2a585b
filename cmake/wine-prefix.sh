#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A build tree's Wine prefix of one architecture, in DIR/prefix; the Windows
# trees' test fixtures start and stop it, wine-run.sh runs programs in it.
#
#   wine-prefix.sh ARCH DIR start         make the prefix once, start its server
#                                         (and, without a DISPLAY, its own Xvfb)
#   wine-prefix.sh ARCH DIR stop          end its processes and its Xvfb
#   wine-prefix.sh ARCH DIR copy-to COPY  COPY becomes a fresh copy of it
#   wine-prefix.sh ARCH DIR env           start, then print the shell settings
#                                         that run programs in it directly
#                                         ("$WINELOADER" PROGRAM)
#
# ARCH is win32 or win64.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 ARCH DIR start|stop|copy-to COPY|env" >&2; exit 2; }
arch=$1 dir=$2 command=$3
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

make_prefix() {
    [ -e "$dir/ready" ] && return 0
    rm -rf "$WINEPREFIX"
    echo "wine-prefix.sh: making a $arch prefix in $WINEPREFIX" >&2
    # Output to a file: Wine's background processes keep it open.
    "$loader" wineboot -i >>"$log" 2>&1 </dev/null 9>&-
    "$WINESERVER" -w
    # Debian's Wine does not look where fonts-wine puts Tahoma, Marlett and
    # MS Sans Serif; the message boxes and caption buttons need them.
    cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
    # Arial and Times New Roman as their metric-compatible Liberation faces;
    # unmanaged windows: without a window manager, managed ones wait for it
    # each time a window hides.
    import_registry '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"Arial"="Liberation Sans"' '"Times New Roman"="Liberation Serif"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"'
    "$WINESERVER" -w 9>&-
    touch "$dir/ready"
}

# Without a DISPLAY the prefix gets one Xvfb, shared by the programs run in
# it until stop: Wine's desktop process stays on the display it first met.
# It does not reset when its last client leaves, as a desktop's X server
# does not: a program starting just then would find no server to talk to.
start_xvfb() {
    [ -s "$dir/xvfb.pid" ] && kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null && return 0
    local auth=$dir/Xauthority n
    for n in $(seq 90 250); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        rm -f "$dir/display" "$dir/display.ready"
        : >"$auth"
        xauth -q -f "$auth" add ":$n" . "$(mcookie)"
        setsid Xvfb ":$n" -auth "$auth" -noreset -nolisten tcp -screen 0 1280x1024x24 -displayfd 3 \
            3>"$dir/display.ready" >>"$log" 2>&1 </dev/null 9>&- &
        echo $! >"$dir/xvfb.pid"
        local deadline=$((SECONDS + 10))
        while [ ! -s "$dir/display.ready" ] && kill -0 $! 2>/dev/null && [ $SECONDS -lt $deadline ]; do
            sleep 0.05
        done
        if [ -s "$dir/display.ready" ]; then
            echo ":$n" >"$dir/display"
            return 0
        fi
        kill $! 2>/dev/null || true  # lost the display number to another server
    done
    echo "wine-prefix.sh: could not start Xvfb (Debian package xvfb)" >&2
    return 1
}

# A server that outlives one test by a while, and the background processes
# started once with their output in the log, not in a test's pipe (which
# they would keep open: the test would never end).
start_server() {
    "$WINESERVER" -p30 >>"$log" 2>&1 </dev/null 9>&- || true
    "$loader" wineboot >>"$log" 2>&1 </dev/null 9>&-
}

start() {
    if [ -z "${DISPLAY:-}" ]; then
        locked start_xvfb
        export DISPLAY=$(cat "$dir/display") XAUTHORITY=$dir/Xauthority
    fi
    locked make_prefix
    locked start_server
}

case $command in
    start)
        start
        # A run at another dpi that was killed left it set for every later one.
        set_dpi 96 ;;
    stop)
        [ -d "$WINEPREFIX" ] && "$WINESERVER" -k 2>/dev/null || true
        [ -s "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
        rm -f "$dir/xvfb.pid" "$dir/display" ;;
    copy-to)
        copy=$(realpath -m "$4")
        locked make_prefix
        [ -d "$copy/prefix" ] && WINEPREFIX=$copy/prefix "$WINESERVER" -k 2>/dev/null || true
        rm -rf "$copy"
        mkdir -p "$copy"
        cp -a "$WINEPREFIX" "$copy/prefix"
        touch "$copy/ready" ;;
    env)
        start
        for name in WINEPREFIX WINEARCH WINESERVER WINEDLLOVERRIDES WINEDEBUG DISPLAY XAUTHORITY LOCPATH LC_ALL; do
            [ -n "${!name:-}" ] && printf 'export %s=%q\n' "$name" "${!name}"
        done
        printf 'export WINELOADER=%q\n' "$loader" ;;
    *) echo "wine-prefix.sh: unknown command '$command'" >&2; exit 2 ;;
esac
