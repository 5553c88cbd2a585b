# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by wine-prefix.sh and wine-run.sh with ARCH and DIR set: finds
# Wine's loader for ARCH and exports what every Wine process of the build
# tree's prefix in DIR runs with.
#
# Wine takes its code page from the locale, TALVEX_WINE_LOCALE, else LC_ALL
# or LANG. Without one (or with plain C) it could name no file beyond ASCII,
# the Start menu's «Тальвекс» among them: C.UTF-8 then. A locale the system
# lacks is compiled into DIR/locales from glibc's sources.
case $arch in
    win64) loader=wine64 ;;
    win32) loader=wine ;;
    *) echo "wine: unknown architecture '$arch' (win32 or win64)" >&2; exit 2 ;;
esac
# Debian keeps the loaders in Wine's own folder, not on the PATH.
for loader_dir in /usr/lib/wine "$(dirname "$(command -v "$loader" 2>/dev/null || echo /nonexistent)")"; do
    [ -x "$loader_dir/$loader" ] && { loader=$loader_dir/$loader; break; }
done
[ -x "$loader" ] || { echo "wine: no $loader (Debian package ${arch/win32/wine32:i386}; win64 needs wine64)" >&2; exit 2; }
export WINESERVER=$(dirname "$loader")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)

dir=$(realpath -m "$dir")
export WINEPREFIX=$dir/prefix WINEARCH=$arch
# No Mono or Gecko prompts, no menu entries written to the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=${WINEDEBUG:--all}
log=$dir/wine.log
mkdir -p "$dir"

# Without a DISPLAY, the Xvfb that wine-prefix.sh started for the prefix.
if [ -z "${DISPLAY:-}" ] && [ -s "$dir/display" ]; then
    export DISPLAY=$(cat "$dir/display") XAUTHORITY=$dir/Xauthority
fi

# Serialises making things in DIR: tests run in parallel against one prefix.
# What starts in a locked section closes the lock's descriptor (9>&-): a
# server that kept it would hold the lock for its whole life.
locked() { ( flock 9; "$@" ) 9>"$dir/lock"; }

wine_locale=${TALVEX_WINE_LOCALE:-${LC_ALL:-${LANG:-}}}
case $wine_locale in ''|C|POSIX) wine_locale=C.UTF-8 ;; esac
make_locale() {
    [ -e "$2/$1/LC_CTYPE" ] && return 0
    mkdir -p "$2"
    localedef -i "${1%%.*}" -f "${1#*.}" "$2/$1" >>"$log" 2>&1
}
if [ "$(LC_ALL=$wine_locale locale charmap 2>/dev/null)" = ANSI_X3.4-1968 ] && [ "${wine_locale#C.}" = "$wine_locale" ]; then
    [ -e "$dir/locales/$wine_locale/LC_CTYPE" ] || locked make_locale "$wine_locale" "$dir/locales" || {
        echo "wine: cannot make locale $wine_locale (Debian package locales)" >&2; exit 1; }
    export LOCPATH=$dir/locales
fi
# (bash itself does not see the LOCPATH it exports, and would warn.)
export LC_ALL=$wine_locale 2>/dev/null

# regedit wants a Windows path; Z: is the Unix root in every prefix.
winepath_of() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
# Imports a REGEDIT4 file of LINES into the prefix, its server running.
import_registry() {
    local reg
    reg=$(mktemp "$dir/import.XXXXXX.reg")
    printf '%s\r\n' REGEDIT4 '' "$@" '' >"$reg"
    "$loader" regedit /S "$(winepath_of "$reg")" >>"$log" 2>&1 </dev/null 9>&-
    rm -f "$reg"
}

# What winecfg's Graphics tab writes; each program reads it as it starts.
set_dpi() { import_registry '[HKEY_CURRENT_USER\Control Panel\Desktop]' "\"LogPixels\"=dword:$(printf %08x "$1")"; }
