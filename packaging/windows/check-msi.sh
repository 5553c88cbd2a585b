#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the MSI in a fresh copy of the Wine prefix as a school's
# administrator would (msiexec /qn), checks what it put where, starts the
# installed program until its window shows, removes the package and checks
# that nothing of it is left. Given a NEWER-MSI, installs that over the
# first and checks that it replaced it before starting and removing it.
#
#   check-msi.sh WINE-RUN ARCH WINE-DIR MSI WAIT-WINDOW-EXE WINDOW-CLASS CLIENT-SIZE WORK-DIR [NEWER-MSI]
#
# WINE-RUN ARCH WINE-DIR is the build's emulator (cmake/wine-run.sh);
# CLIENT-SIZE is the main window's client area as WIDTHxHEIGHT.
set -euo pipefail

wine_run=$1 arch=$2 wine_dir=$3 msi=$4 wait_window=$5 window_class=$6 client_size=$7 work=$8 newer_msi=${9:-}
drive_c=$work/prefix/drive_c
program_dir="$drive_c/Program Files/Talvex"
common_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Тальвекс.lnk"
# Wine's installer puts even a per-machine package's shortcuts in the
# user's Start menu; Windows, seeing ALLUSERS=1, in the common one.
user_shortcut="$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Тальвекс.lnk"

run() { "$wine_run" "$arch" "$work" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { local p; p=$(realpath "$1"); printf 'Z:%s' "${p//\//\\}"; }
cleanup() {
    "$wine_run" "$arch" "$work" --stop || true
    rm -rf "$work"
}
trap cleanup EXIT

# The registry as Wine saved it: the server writes it when it ends.
saved_registry() {
    run --stop
    cat "$work/prefix/system.reg"
}
# The products' entries in Add/Remove Programs: their keys' sections.
uninstall_entries() {
    awk '/^\[/ { inside = /CurrentVersion\\\\Uninstall\\\\\{/ } inside' <<<"$1"
}
product_version() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }'; }

# Installs a package and checks the program, the shortcut and the one
# Add/Remove Programs entry, of the package's version.
install() {
    local package=$1 log version
    log=$work/install-$(basename "$package").log
    version=$(product_version "$package")
    [ -n "$version" ] || fail "no ProductVersion in $package"
    echo "== install $version"
    run msiexec /i "$(windows_path "$package")" /qn '/l*v' "$(windows_path "$log")" ||
        { tail -30 "$log" >&2; fail "msiexec /i ended with $?"; }
    grep -q '^Property(S): ALLUSERS = 1' "$log" || fail "not installed for all users (ALLUSERS)"
    [ -f "$program_dir/talvex.exe" ] || fail "no $program_dir/talvex.exe"
    cmp -s "$program_dir/talvex.exe" <(unzip -p "${package%.msi}.zip" Talvex/talvex.exe) ||
        fail "the installed program is not the packaged one"
    shortcut=$common_shortcut
    [ -f "$shortcut" ] || shortcut=$user_shortcut
    [ -f "$shortcut" ] || fail "no Start menu shortcut «Тальвекс»: $(ls "$(dirname "$common_shortcut")" "$(dirname "$user_shortcut")")"
    # A shell link names its target in UTF-16.
    iconv -f UTF-16LE -t UTF-8 -c "$shortcut" | tr -d '\0' | grep -aq 'Program Files\\Talvex\\talvex.exe' ||
        grep -aq 'talvex.exe' "$shortcut" || fail "the shortcut does not point at talvex.exe"

    local registry entries
    registry=$(saved_registry)
    entries=$(uninstall_entries "$registry")
    echo "$entries"
    [ "$(grep -c '^\[' <<<"$entries")" -eq 1 ] || fail "not one entry in Add/Remove Programs"
    # Wine writes characters beyond ASCII as \x escapes: Тальвекс.
    grep -q '^"DisplayName"="\\x422\\x430\\x43b\\x44c\\x432\\x435\\x43a\\x441"' <<<"$entries" ||
        fail "Add/Remove Programs does not show the name «Тальвекс»"
    grep -qx "\"DisplayVersion\"=\"${version//./\\.}\"" <<<"$entries" ||
        fail "Add/Remove Programs does not show the version $version"
    grep -q '^"Publisher"="Talvex developers"' <<<"$entries" || fail "no publisher in Add/Remove Programs"
    # Add/Remove Programs takes a package's icon from its product registration.
    grep -q '^"ProductIcon"=' <<<"$registry" || fail "no icon in Add/Remove Programs (ProductIcon)"
}

"$wine_run" "$arch" "$wine_dir" --copy-to "$work"

install "$msi"
if [ -n "$newer_msi" ]; then
    install "$newer_msi"
    msi=$newer_msi
fi

echo "== start"
run 'C:\Program Files\Talvex\talvex.exe' >"$work/program.log" 2>&1 &
program=$!
# msvcrt ends its lines with CR LF.
shown=$(run "$wait_window" --close "$window_class" 30 | tr -d '\r') || fail "the installed program showed no window"
echo "$shown"
[[ $shown == *" $client_size" ]] || fail "the main window's client area is not $client_size"
wait $program || fail "the installed program ended with $? after its window was closed"

echo "== uninstall"
run msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x ended with $?"
[ ! -e "$program_dir" ] || fail "left behind: $(find "$program_dir")"
[ ! -e "$common_shortcut" ] && [ ! -e "$user_shortcut" ] || fail "the shortcut is left behind"
registry=$(saved_registry)
[ -z "$(uninstall_entries "$registry")" ] || fail "the Add/Remove Programs entry is left behind"
! grep -q 'Talvex developers\\\\Talvex' <<<"$registry" || fail "the program's registry key is left behind"
echo "installed, started and removed cleanly"
