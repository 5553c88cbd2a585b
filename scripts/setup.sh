# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts from the top of the source tree: finds the Debian
# packages they need that are not installed yet, says which and why, and
# installs them (as root, or with sudo). TALVEX_NO_INSTALL=1 only checks.
#
#   need_packages "to build" "${build_packages[@]}"
#   need_packages "to test" "${test_packages[@]}"
#   install_needed

# What building and running the program needs.
build_packages=(cmake make g++ qt6-base-dev fonts-liberation2 qt6-translations-l10n librsvg2-bin)
# What the tests need on top of that.
test_packages=(libgtest-dev python3 desktop-file-utils appstream lintian devscripts dpkg-dev file xvfb xauth x11-utils clang libclang-rt-14-dev dbus-daemon dbus-bin at-spi2-core weston qt6-wayland openbox icewm)
# What the screen-reader stage needs: Orca heard through a speech server
# that writes instead of sounding, keys typed through XTEST, a window
# manager so that windows become active.
reader_packages=(orca speech-dispatcher python3-speechd python3-pyatspi xdotool at-spi2-core openbox xvfb x11-utils dbus-daemon locales)
# What running the program on a virtual display needs.
headless_packages=(xvfb xauth)

# What the Windows builds and their tests under Wine need. wine32 is an
# i386 package: Debian's i386 architecture is added for it.
windows_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 wine32:i386 fonts-wine
                  fonts-liberation2 msitools wixl faketime zip unzip icoutils librsvg2-bin xvfb xauth locales)

# What the browser page needs to be built, and its tests (headless Chromium
# and Firefox, driven from node; WebKit's MiniBrowser through its WebDriver,
# on a virtual display). node and npm count as there when they
# are on the search path, whichever package brought them.
web_packages=(cmake make emscripten fonts-liberation2 fonttools python3-brotli terser)
web_test_packages=(libgtest-dev chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb libxml2-utils)
command -v node >/dev/null || web_test_packages+=(nodejs)
command -v npm >/dev/null || web_test_packages+=(npm)

jobs=$(nproc 2>/dev/null || echo 2)
apt_log=build/apt.log

needed_why=()
needed_lists=()

# need_packages WHY PACKAGE...: adds a group of packages, with the reason
# shown for it, to what install_needed checks.
need_packages() {
    needed_why+=("$1")
    shift
    needed_lists+=("$*")
}

# Installs the missing packages of every group added, then forgets the groups.
install_needed() {
    local missing=() lines=() group package
    for group in "${!needed_why[@]}"; do
        local group_missing=()
        for package in ${needed_lists[$group]}; do
            [[ " ${missing[*]} " == *" $package "* ]] && continue
            dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
                group_missing+=("$package")
        done
        [ ${#group_missing[@]} -eq 0 ] && continue
        missing+=("${group_missing[@]}")
        lines+=("  ${needed_why[$group]}: ${group_missing[*]}")
    done
    needed_why=()
    needed_lists=()
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    local add_i386=false
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        add_i386=true
        as_root="dpkg --add-architecture i386 && $as_root"
    fi
    local sudo=()
    if [ "${TALVEX_NO_INSTALL:-}" = 1 ]; then
        echo "$0: ${#missing[@]} Debian packages are missing (TALVEX_NO_INSTALL=1, not installing); as root run: $as_root" >&2
        exit 1
    elif [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        elif command -v sudo >/dev/null && [ -t 0 ]; then
            sudo=(sudo)
        else
            echo "$0: ${#missing[@]} Debian packages are missing and this user cannot install them (not root, no sudo); as root run: $as_root" >&2
            exit 1
        fi
    fi

    echo "Installing ${#missing[@]} Debian packages (and what they depend on):" >&2
    printf '%s\n' "${lines[@]}" >&2
    [ ${#sudo[@]} -eq 0 ] || [ "${sudo[*]}" = "sudo -n" ] || echo "sudo may ask for your password." >&2
    mkdir -p "$(dirname "$apt_log")"
    : >"$apt_log"
    if $add_i386; then
        echo "  dpkg --add-architecture i386 (Debian's 32-bit packages, for wine32)" >&2
        "${sudo[@]}" dpkg --add-architecture i386 >>"$apt_log" 2>&1 ||
            { echo "$0: adding the i386 architecture failed; see $apt_log" >&2; exit 1; }
    fi
    echo "  apt-get update (log: $apt_log)" >&2
    apt_get update || { echo "$0: apt-get update failed; see $apt_log" >&2; exit 1; }
    local count
    count=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>>"$apt_log" | grep -c '^Inst ') || true
    echo "  apt-get install: ${count:-?} packages in all" >&2
    apt_get install -y --no-install-recommends "${missing[@]}" ||
        { echo "$0: apt-get install failed; see $apt_log" >&2; exit 1; }
}

# apt-get (as root, or with install_needed's sudo), its output in the log.
# Another apt may hold its lock: a fresh machine's automatic updates, or a
# second install. apt-get install waits for the lock (DPkg::Lock::Timeout);
# apt-get update does not, and is tried again; either way the wait is said
# once, with what holds the lock, and lasts at most apt_lock_wait seconds.
apt_lock_wait=600
apt_get() {
    local deadline=$((SECONDS + apt_lock_wait)) said=0 status run_log=$apt_log.last
    while :; do
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$apt_lock_wait "$@" 2>&1 |
            awk -v said=$said -v wait=$((apt_lock_wait / 60)) -v run_log="$run_log" '
                { print; print >run_log }
                !said && sub(/^Waiting for cache lock: /, "") {
                    sub(/\.\.\.$/, "")
                    printf "  apt is busy (%s); waiting for it, %d minutes at most\n", $0, wait >"/dev/stderr"
                    said = 1
                }' >>"$apt_log"
        status=${PIPESTATUS[0]}
        grep -q '^Waiting for cache lock: ' "$run_log" && said=1
        if [ "$status" -eq 0 ] || ! grep -q '^E: Could not get lock' "$run_log" || [ $SECONDS -ge $deadline ]; then
            [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' "$run_log" ||
                echo "$0: another apt still holds its lock after $((apt_lock_wait / 60)) minutes: $(grep -m 1 'Could not get lock' "$run_log")" >&2
            rm -f "$run_log"
            return "$status"
        fi
        [ $said -eq 1 ] || echo "  apt is busy ($(grep -m 1 '^E: Could not get lock' "$run_log" | cut -c4-)); waiting for it, $((apt_lock_wait / 60)) minutes at most" >&2
        said=1
        sleep 5
    done
}

# The one-group form: install_packages PACKAGE...
install_packages() {
    need_packages "needed" "$@"
    install_needed
}
