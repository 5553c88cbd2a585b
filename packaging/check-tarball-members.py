#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on a member of the unpacked source tarball that nothing uses.

    check-tarball-members.py TREE

A member is used when another member names it: its path, its file name,
its name without the last extension (a target or a module), or the
folder it lies in (a build that takes the folder whole, a corpus, the
screens' settings). A build log, a byte-code cache or an editor's backup
is named by nobody, so a commit that picks one up fails here rather than
ship it. git's own files are used by git; what .gitignore names does not
count, since naming a file there says it is junk.
"""
import os
import sys


def members(tree):
    for folder, dirs, files in os.walk(tree):
        dirs.sort()
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), tree)


def names_of(path):
    folder, name = os.path.split(path)
    stem = os.path.splitext(name)[0]
    names = {path, name}
    if stem and not stem.startswith('.'):
        names.add(stem)
    if folder:
        names.update({folder, os.path.basename(folder)})
    return names


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check-tarball-members.py TREE')
    tree = sys.argv[1]
    paths = list(members(tree))
    texts = {}
    for path in paths:
        if os.path.basename(path) == '.gitignore':
            continue
        with open(os.path.join(tree, path), 'rb') as f:
            data = f.read()
        if b'\0' not in data:
            texts[path] = data.decode('utf-8', 'replace')
    unused = [path for path in paths
              if not os.path.basename(path).startswith('.git')
              and not any(name in text
                         for other, text in texts.items() if other != path
                         for name in names_of(path))]
    for path in unused:
        print(f'FAIL: {path} is in the source tarball, but nothing in it names it')
    return 1 if unused else 0


if __name__ == '__main__':
    sys.exit(main())
