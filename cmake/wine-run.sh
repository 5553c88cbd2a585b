#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine in a prefix of one architecture, the
# prefix made on first use; CMake's emulator for the cross builds.
#
#   wine-run.sh ARCH PREFIX PROGRAM [ARGS...]   run PROGRAM (a path or a Wine builtin)
#   wine-run.sh ARCH PREFIX --prepare           make the prefix and start its server
#   wine-run.sh ARCH PREFIX --stop              end every process of the prefix
#   wine-run.sh ARCH PREFIX --copy-to DIR       DIR becomes a fresh copy of the prefix
#   wine-run.sh ARCH PREFIX --env               --prepare, then print the shell
#                                               settings that run programs in it
#                                               directly ("$WINELOADER" PROGRAM)
#
# ARCH is win32 or win64. Without a DISPLAY the prefix gets its own Xvfb.
# TALVEX_WINE_TIMEOUT (seconds, default 300) ends a program that hangs.
# TALVEX_WINE_LOCALE (else LC_ALL or LANG) chooses Wine's locale (code page,
# dialog language); one the system lacks is compiled into the prefix's
# folder from glibc's sources, and given to the Windows program only.
# TALVEX_WINE_DPI (e.g. 144) runs the program at that dpi in a copy of the
# prefix made once for it (PREFIX/dpi-N, on PREFIX's display), so that the
# tests sharing PREFIX keep 96; --stop ends the copies too.
set -euo pipefail

arch=$1 prefix=$2
shift 2
case $arch in
    win64) loader=wine64 ;;
    win32) loader=wine ;;
    *) echo "wine-run.sh: unknown architecture '$arch' (win32 or win64)" >&2; exit 2 ;;
esac
# Debian keeps the loaders in Wine's own folder, not on the PATH.
for dir in /usr/lib/wine "$(dirname "$(command -v "$loader" 2>/dev/null || echo /nonexistent)")"; do
    [ -x "$dir/$loader" ] && { loader=$dir/$loader; break; }
done
[ -x "$loader" ] || { echo "wine-run.sh: no $loader (Debian package ${arch/win32/wine32:i386}; win64 needs wine64)" >&2; exit 2; }
export WINESERVER=$(dirname "$loader")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)

prefix=$(realpath -m "$prefix")
export WINEPREFIX=$prefix/prefix WINEARCH=$arch
# No Mono or Gecko prompts, no menu entries written to the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=${WINEDEBUG:--all}
log=$prefix/wine.log
mkdir -p "$prefix"

# Creating the prefix, its locales and starting its server are serialised:
# tests run in parallel against one prefix.
# What starts in a locked section closes the lock's descriptor (9>&-):
# a server that kept it would hold the lock for its whole life.
locked() { ( flock 9; "$@" ) 9>"$prefix/lock"; }

make_prefix() {
    [ -e "$prefix/ready" ] && return 0
    rm -rf "$WINEPREFIX"
    echo "wine-run.sh: making a $arch prefix in $WINEPREFIX" >&2
    # Output to a file: Wine's background processes keep it open.
    "$loader" wineboot -i >>"$log" 2>&1 </dev/null 9>&-
    "$WINESERVER" -w
    # Debian's Wine does not look where fonts-wine puts Tahoma, Marlett and
    # MS Sans Serif; the message boxes and caption buttons need them.
    cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
    local reg=$prefix/settings.reg
    # Arial and Times New Roman as their metric-compatible Liberation faces;
    # unmanaged windows: without a window manager, managed ones wait for it
    # each time a window hides.
    printf '%s\r\n' 'REGEDIT4' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"Arial"="Liberation Sans"' '"Times New Roman"="Liberation Serif"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '' >"$reg"
    "$loader" regedit /S "$(winepath_of "$reg")" >>"$log" 2>&1 </dev/null 9>&-
    "$WINESERVER" -w 9>&-
    touch "$prefix/ready"
}

# regedit wants a Windows path; Z: is the Unix root in every prefix.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

# A locale named in LC_ALL or LANG that glibc does not have is compiled
# into the prefix's folder, so Wine sees the code page it implies.
wine_locale=${TALVEX_WINE_LOCALE:-}
provide_locale() {
    local name=${wine_locale:-${LC_ALL:-${LANG:-}}}
    case $name in ''|C|C.*|POSIX) return 0 ;; esac
    [ "$(env LC_ALL="$name" locale charmap 2>/dev/null)" = ANSI_X3.4-1968 ] || return 0
    local dir=$prefix/locales
    [ -e "$dir/$name/LC_CTYPE" ] || locked make_locale "$name" "$dir" || {
        echo "wine-run.sh: cannot make locale $name (Debian package locales)" >&2; return 1; }
    export LOCPATH=$dir
}

make_locale() {
    [ -e "$2/$1/LC_CTYPE" ] && return 0
    mkdir -p "$2"
    localedef -i "${1%%.*}" -f "${1#*.}" "$2/$1" >>"$log" 2>&1
}

# Without a DISPLAY the prefix gets one Xvfb, shared by the programs run in
# it until --stop: Wine's desktop process stays on the display it first met.
ensure_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    locked start_xvfb
    export DISPLAY=$(cat "$prefix/display") XAUTHORITY=$prefix/Xauthority
}

start_xvfb() {
    [ -s "$prefix/xvfb.pid" ] && kill -0 "$(cat "$prefix/xvfb.pid")" 2>/dev/null && return 0
    local auth=$prefix/Xauthority n
    for n in $(seq 90 250); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        rm -f "$prefix/display" "$prefix/display.ready"
        : >"$auth"
        xauth -q -f "$auth" add ":$n" . "$(mcookie)"
        setsid Xvfb ":$n" -auth "$auth" -nolisten tcp -screen 0 1280x1024x24 -displayfd 3 \
            3>"$prefix/display.ready" >>"$log" 2>&1 </dev/null 9>&- &
        echo $! >"$prefix/xvfb.pid"
        local deadline=$((SECONDS + 10))
        while [ ! -s "$prefix/display.ready" ] && kill -0 $! 2>/dev/null && [ $SECONDS -lt $deadline ]; do
            sleep 0.05
        done
        if [ -s "$prefix/display.ready" ]; then
            echo ":$n" >"$prefix/display"
            return 0
        fi
        kill $! 2>/dev/null || true  # lost the display number to another server
    done
    echo "wine-run.sh: could not start Xvfb (Debian package xvfb)" >&2
    return 1
}

# A server that outlives one test by a while, and the background processes
# started once with their output in the log, not in a test's pipe (which
# they would keep open: the test would never end).
start_server() {
    "$WINESERVER" -p30 >>"$log" 2>&1 </dev/null 9>&- || true
    "$loader" wineboot >>"$log" 2>&1 </dev/null 9>&-
}

# DIR becomes a fresh copy of the prefix, made if need be.
copy_prefix() {
    make_prefix
    [ -d "$1/prefix" ] && WINEPREFIX=$1/prefix "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$1"
    mkdir -p "$1"
    cp -a "$WINEPREFIX" "$1/prefix"
    touch "$1/ready"
}

# Wine takes the dpi from the user's desktop settings (what winecfg's
# Graphics tab writes).
make_dpi_copy() {
    local copy=$1 dpi=$2
    [ -e "$copy/dpi-set" ] && return 0
    copy_prefix "$copy"
    local reg=$copy/dpi.reg
    printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Control Panel\Desktop]' \
        "\"LogPixels\"=dword:$(printf %08x "$dpi")" '' >"$reg"
    WINEPREFIX=$copy/prefix "$loader" regedit /S "$(winepath_of "$reg")" >>"$log" 2>&1 </dev/null 9>&-
    WINEPREFIX=$copy/prefix "$WINESERVER" -w 9>&-
    touch "$copy/dpi-set"
}

if [ -n "${TALVEX_WINE_DPI:-}" ] && [ "${1:-}" != --stop ]; then
    case $TALVEX_WINE_DPI in
        *[!0-9]*) echo "wine-run.sh: TALVEX_WINE_DPI must be a number of dots per inch" >&2; exit 2 ;;
    esac
    ensure_display  # the copy's programs show on the prefix's display
    locked make_dpi_copy "$prefix/dpi-$TALVEX_WINE_DPI" "$TALVEX_WINE_DPI"
    prefix=$prefix/dpi-$TALVEX_WINE_DPI
    export WINEPREFIX=$prefix/prefix
    log=$prefix/wine.log
fi

case ${1:-} in
    --stop)
        for copy in "$prefix"/dpi-*/prefix; do
            [ -d "$copy" ] && WINEPREFIX=$copy "$WINESERVER" -k 2>/dev/null || true
        done
        [ -d "$WINEPREFIX" ] && "$WINESERVER" -k 2>/dev/null || true
        [ -s "$prefix/xvfb.pid" ] && kill "$(cat "$prefix/xvfb.pid")" 2>/dev/null || true
        rm -f "$prefix/xvfb.pid"
        exit 0 ;;
    --copy-to)
        locked copy_prefix "$(realpath -m "$2")"
        exit 0 ;;
esac

ensure_display
provide_locale
locked make_prefix
locked start_server
[ "${1:-}" = --prepare ] && exit 0
if [ "${1:-}" = --env ]; then
    for name in WINEPREFIX WINEARCH WINESERVER WINEDLLOVERRIDES WINEDEBUG DISPLAY XAUTHORITY LOCPATH; do
        [ -n "${!name:-}" ] && printf 'export %s=%q\n' "$name" "${!name}"
    done
    printf 'export WINELOADER=%q\n' "$loader"
    exit 0
fi
exec env ${wine_locale:+LC_ALL=$wine_locale} timeout -k 10 "${TALVEX_WINE_TIMEOUT:-300}" "$loader" "$@"
