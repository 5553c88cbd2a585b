#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs MSIs one after the other in the build's Wine prefix as a school's
# administrator would (msiexec /qn), each over the one before: after each,
# exactly that package must be installed, its program, licence and README,
# its shortcut and one Add/Remove Programs entry, and nothing of the one it
# replaced. Then starts the installed program until its window shows,
# removes the package and checks that nothing of it is left. Last, the same
# into a folder of the administrator's (INSTALLDIR), where an upgrade of
# the same architecture stays and whence removal takes it all away.
#
#   check-msi.sh WINE-RUN ARCH WINE-DIR WAIT-WINDOW-EXE WINDOW-CLASS CLIENT-SIZE WORK-DIR MSI...
#
# WINE-RUN ARCH WINE-DIR is the build's emulator (cmake/wine-run.sh);
# CLIENT-SIZE is the main window's client area as WIDTHxHEIGHT. Each MSI's
# .zip lies beside it. The tests that use the prefix's installer run one at
# a time.
set -euo pipefail

wine_run=$1 arch=$2 wine_dir=$3 wait_window=$4 window_class=$5 client_size=$6 work=$7
shift 7
packages=("$@")
[ ${#packages[@]} -gt 0 ] || { echo "usage: $0 WINE-RUN ARCH WINE-DIR WAIT-WINDOW-EXE WINDOW-CLASS CLIENT-SIZE WORK-DIR MSI..." >&2; exit 2; }
for package in "${packages[@]}"; do
    [ -f "$package" ] || { echo "FAIL: no $package (scripts/windows.sh builds both architectures' packages)" >&2; exit 1; }
done
drive_c=$wine_dir/prefix/drive_c
start_menu_dirs=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    # Wine's installer puts even a per-machine package's shortcuts in the
    # user's Start menu; Windows, seeing ALLUSERS=1, in the common one.
    "$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
program_dirs=("$drive_c/Program Files/Talvex" "$drive_c/Program Files (x86)/Talvex")
chosen_dir='C:\Apps\Talvex\'
program_dirs+=("$drive_c/Apps/Talvex")

run() { "$wine_run" "$arch" "$wine_dir" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { local p; p=$(realpath "$1"); printf 'Z:%s' "${p//\//\\}"; }
rm -rf "$work"
mkdir -p "$work"

# What the packages write to the registry, as regedit exports it (UTF-16),
# in UTF-8: the Add/Remove Programs entries, the installer's product
# registrations and the program's own key, in both views on 64-bit Windows.
registry() {
    local key n=0
    for key in 'Microsoft\Windows\CurrentVersion\Uninstall' 'Classes\Installer\Products' 'Talvex developers'; do
        for view in '' 'Wow6432Node\'; do
            n=$((n + 1))
            rm -f "$work/registry-$n.reg"
            # A key that is not there is no error here.
            run regedit /E "$(windows_path "$work")\\registry-$n.reg" "HKEY_LOCAL_MACHINE\\Software\\$view$key" \
                >/dev/null 2>&1 && [ -f "$work/registry-$n.reg" ] || continue
            iconv -f UTF-16 -t UTF-8 "$work/registry-$n.reg" | tr -d '\r'
        done
    done
}
# The products' entries in Add/Remove Programs (a 32-bit package's under
# Wow6432Node on 64-bit Windows): their keys' sections.
uninstall_entries() {
    awk '/^\[/ { inside = /CurrentVersion\\Uninstall\\\{/ } inside' <<<"$1"
}
msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
shortcuts() { find "${start_menu_dirs[@]}" -name 'Тальвекс.lnk' 2>/dev/null || true; }

# Where a package installs the program: a 32-bit one on 64-bit Windows
# into Program Files (x86).
is_32_bit_on_64() { [ "$arch" = win64 ] && msiinfo suminfo "$1" | grep -q '^Template: Intel'; }
program_dir_of() {
    if is_32_bit_on_64 "$1"; then
        echo "${program_dirs[1]}"
    else
        echo "${program_dirs[0]}"
    fi
}

# A test that failed halfway leaves the prefix as it found it.
remove_all() {
    local package
    for package in "${packages[@]}"; do
        run msiexec /x "$(windows_path "$package")" /qn >/dev/null 2>&1 || true
    done
    # What a package that lost the chosen folder left there.
    rm -rf "${program_dirs[2]}"
}
trap 'status=$?; [ $status -eq 0 ] || remove_all; exit $status' EXIT
[ -z "$(uninstall_entries "$(registry)")" ] || { echo "a Talvex left installed by an earlier run: removing it"; remove_all; }

# msiexec /i PACKAGE /qn with msiexec's ARGS, its log written to LOG. Tried
# again while the installer still finishes the removal before (1618:
# another installation is in progress), as an administrator's script
# would, and while Wine cannot start the installer at all right after that
# removal (it ends with 1 and writes no log: "ShellExecuteEx failed").
install_msi() { # LOG PACKAGE [ARGS...]
    local log=$1 package=$2 status tries=0
    shift 2
    while :; do
        status=0
        rm -f "$log"
        run msiexec /i "$package" /qn '/l*v' "$(windows_path "$log")" "$@" || status=$?
        { [ $status -eq 1618 ] || { [ $status -ne 0 ] && [ ! -s "$log" ]; }; } && [ $tries -lt 10 ] || return $status
        tries=$((tries + 1))
        sleep 1
    done
}

# Installs a package, with msiexec's PROPERTY=VALUE arguments if given, and
# checks in DIR the program and its documents, the shortcut and the one
# Add/Remove Programs entry, of the package's version.
install() {
    local package=$1 dir=$2 log version other file
    shift 2
    log=$work/install-$(basename "$package").log
    version=$(msi_property "$package" ProductVersion)
    [ -n "$version" ] || fail "no ProductVersion in $package"
    echo "== install $(basename "$package") ($version) into ${dir#"$drive_c/"} $*"
    local status=0
    install_msi "$log" "$(windows_path "$package")" "$@" || status=$?
    [ $status -eq 0 ] || { [ ! -s "$log" ] || tail -30 "$log" >&2; fail "msiexec /i ended with $status"; }
    grep -q '^Property(S): ALLUSERS = 1' "$log" || fail "not installed for all users (ALLUSERS)"
    for file in talvex.exe COPYING.txt README.txt; do
        [ -f "$dir/$file" ] || fail "no $dir/$file"
        cmp -s "$dir/$file" <(unzip -p "${package%.msi}.zip" "Talvex/$file") ||
            fail "the installed $file is not the one in the .zip"
    done
    # For Notepad: CR LF throughout, and the README's UTF-8 marked as such.
    ! grep -qv $'\r$' "$dir/COPYING.txt" "$dir/README.txt" || fail "COPYING.txt or README.txt has lines without CR LF"
    [ "$(head -c 3 "$dir/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no byte order mark"
    for other in "${program_dirs[@]}"; do
        [ "$other" = "$dir" ] || [ ! -e "$other" ] || fail "the replaced package left $other"
    done

    local links
    links=$(shortcuts)
    [ -n "$links" ] || fail "no Start menu shortcut «Тальвекс»"
    [ "$(wc -l <<<"$links")" -eq 1 ] || fail "more than one shortcut «Тальвекс»: $links"
    # A shell link names its target's whole path in the ANSI code page.
    local target="C:\\${dir#"$drive_c/"}\\talvex.exe"
    target=${target//\//\\}
    grep -aqF "$target" "$links" || fail "the shortcut does not point at $target"

    local software entries
    software=$(registry)
    entries=$(uninstall_entries "$software")
    echo "$entries"
    [ "$(grep -c '^\[' <<<"$entries")" -eq 1 ] || fail "not one entry in Add/Remove Programs"
    grep -qF "{$(msi_property "$package" ProductCode | tr -d '{}')}" <<<"$entries" ||
        fail "the entry in Add/Remove Programs is not this package's product"
    grep -qx '"DisplayName"="Тальвекс"' <<<"$entries" || fail "Add/Remove Programs does not show the name «Тальвекс»"
    grep -qx "\"DisplayVersion\"=\"$version\"" <<<"$entries" ||
        fail "Add/Remove Programs does not show the version $version"
    grep -qx '"Publisher"="Talvex developers"' <<<"$entries" || fail "no publisher in Add/Remove Programs"
    # The folder it went to, and its size in KB as the files take it: the
    # package's ARPSIZE, which the entry keeps as Size. Windows Installer
    # works out EstimatedSize, which Add/Remove Programs shows, itself from
    # its costing; Wine leaves that 0.
    local location kb
    location="C:\\${dir#"$drive_c/"}\\"
    location=${location//\//\\}
    grep -qxF "\"InstallLocation\"=\"${location//\\/\\\\}\"" <<<"$entries" ||
        fail "Add/Remove Programs does not show the folder $location"
    kb=$(( ($(cat "$dir/talvex.exe" "$dir/COPYING.txt" "$dir/README.txt" | wc -c) + 1023) / 1024 ))
    grep -qx "\"Size\"=\"$kb\"" <<<"$entries" ||
        fail "Add/Remove Programs does not show the size, $kb KB"
    # Add/Remove Programs takes a package's icon from its product registration.
    grep -q '^"ProductIcon"=' <<<"$software" || fail "no icon in Add/Remove Programs (ProductIcon)"
}

for package in "${packages[@]}"; do
    install "$package" "$(program_dir_of "$package")"
done
last=${packages[-1]}
dir=$(program_dir_of "$last")

echo "== start"
run "C:\\$(tr / '\\' <<<"${dir#"$drive_c/"}")\\talvex.exe" >"$work/program.log" 2>&1 &
program=$!
# msvcrt ends its lines with CR LF.
shown=$(run "$wait_window" --close "$window_class" 30 | tr -d '\r') || fail "the installed program showed no window"
echo "$shown"
[[ $shown == *" $client_size" ]] || fail "the main window's client area is not $client_size"
wait $program || fail "the installed program ended with $? after its window was closed"

# Removes the last package installed and checks that nothing of any is left.
uninstall() {
    echo "== uninstall"
    run msiexec /x "$(windows_path "$last")" /qn || fail "msiexec /x ended with $?"
    for other in "${program_dirs[@]}"; do
        [ ! -e "$other" ] || fail "left behind: $(find "$other")"
    done
    [ -z "$(shortcuts)" ] || fail "the shortcut is left behind"
    software=$(registry)
    [ -z "$(uninstall_entries "$software")" ] || fail "the Add/Remove Programs entry is left behind"
    ! grep -q 'Talvex developers\\Talvex' <<<"$software" || fail "the program's registry key is left behind"
}
uninstall

# The folder given once is kept: an upgrade of the same architecture goes
# there without being told, and removal finds it. The other architecture's
# package reads its own registry view, so it goes to Program Files, and
# the package it replaces leaves the chosen folder.
install "${packages[0]}" "${program_dirs[2]}" "INSTALLDIR=$chosen_dir"
bits() { is_32_bit_on_64 "$1" && echo 32 || echo native; }
for package in "${packages[@]:1}"; do
    if [ "$(bits "$package")" = "$(bits "${packages[0]}")" ]; then
        install "$package" "${program_dirs[2]}"
    else
        install "$package" "$(program_dir_of "$package")"
    fi
done
uninstall
rm -rf "$work"
echo "installed, started and removed cleanly, from Program Files and from $chosen_dir"
