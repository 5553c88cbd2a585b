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
test_packages=(libgtest-dev desktop-file-utils appstream lintian dpkg-dev file xvfb xauth x11-utils clang libclang-rt-14-dev)

# What the Windows builds and their tests under Wine need. wine32 is an
# i386 package: add_i386_architecture first.
windows_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 wine32:i386 fonts-wine
                  fonts-liberation2 msitools wixl faketime zip unzip icoutils librsvg2-bin xvfb xauth locales)
add_i386_architecture() {
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    echo "Adding Debian's i386 architecture (for wine32)" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" dpkg --add-architecture i386
    "${sudo[@]}" apt-get update -qq
}

jobs=$(nproc 2>/dev/null || echo 2)
