#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and its Debian package in
# build/package: the same bytes on every run from the same commit.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
need_packages "to build" "${build_packages[@]}"
need_packages "to package" dpkg-dev file
install_needed

packaging/build-deb.sh build/package
ls build/package/talvex_*.deb
