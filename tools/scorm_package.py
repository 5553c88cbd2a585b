#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs files into a zip at its root, in the order given, every one with
the same time and mode: the same files and time give the same bytes."""

import argparse
import os
import stat
import time
import zipfile


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--epoch", type=int, required=True, help="the files' time, seconds since 1970 (UTC)")
    parser.add_argument("--output", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    # A zip's times have no zone and start in 1980.
    stamp = time.gmtime(max(args.epoch, 315532800))[:6]
    partial = args.output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for path in args.files:
            entry = zipfile.ZipInfo(os.path.basename(path), date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the mode below counts
            # A regular file's type with its permissions, as unzip and
            # platforms that unpack with them expect.
            entry.external_attr = (stat.S_IFREG | 0o644) << 16
            with open(path, "rb") as file:
                archive.writestr(entry, file.read(), compresslevel=9)
    os.replace(partial, args.output)


if __name__ == "__main__":
    main()
