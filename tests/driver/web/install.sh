#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser driver's node packages, as pinned by the lock file,
# into a folder of the build tree: install.sh FOLDER
set -eu
here=$(dirname "$0")
mkdir -p "$1"
cp "$here/package.json" "$here/package-lock.json" "$1/"
cd "$1"
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
