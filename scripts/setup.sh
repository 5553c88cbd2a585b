# Sourced by the run and test scripts: installs the Debian packages named
# in the arguments that are not installed yet.
install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs.
build_packages=(cmake make g++ qt6-base-dev fonts-liberation2 qt6-translations-l10n librsvg2-bin)
# What the tests need on top of that.
test_packages=(libgtest-dev desktop-file-utils appstream lintian dpkg-dev file xvfb xauth x11-utils clang libclang-rt-14-dev dbus-daemon dbus-bin at-spi2-core weston qt6-wayland)

jobs=$(nproc 2>/dev/null || echo 2)
