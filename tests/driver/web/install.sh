#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs node packages, as pinned by their lock file, into a folder of
# the build tree: install.sh FOLDER [PACKAGES], PACKAGES the folder with
# package.json and its lock, by default the browser driver's, this one.
set -eu
here=${2:-$(dirname "$0")}
mkdir -p "$1"
cp "$here/package.json" "$here/package-lock.json" "$1/"
cd "$1"
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
