#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the web build together into one HTML file: the script (with its
WebAssembly inside), the styles, and the fonts subset to what the page draws,
with their licences. Nothing is left to fetch: pages opened from a disk may
fetch nothing, and a school's network may be gone. The same inputs give the
same bytes."""

import argparse
import base64
import hashlib
import html
import io
import re
import sys
import zlib

from fontTools import subset
from fontTools.ttLib import TTFont

# Russian and English letters, digits and the punctuation of the page's
# texts and messages.
PAGE_TEXT = (
    "".join(chr(c) for c in range(0x20, 0x7F))
    + "\u00a0\u00ab\u00bb\u2013\u2014\u2026\u2116\u0401\u0451"
    + "".join(chr(c) for c in range(0x0410, 0x0450))
)


def woff2(path, family, characters):
    """The face subset to the characters, as WOFF2, under the page's own
    family name: a modified font may not keep its reserved name."""
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    # As the designed window drew its text: no kerning, no ligatures.
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.drop_tables += ["FFTM"]
    options.recalc_timestamp = False
    font = TTFont(path, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    style = font["name"].getDebugName(2) or "Regular"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID in (3, 4):
            record.string = f"{family} {style}"
        elif record.nameID == 6:
            record.string = f"{family.replace(' ', '')}-{style.replace(' ', '')}"
    font["name"].names = [r for r in font["name"].names if r.nameID != 16 and r.nameID != 17]
    font.flavor = "woff2"
    out = io.BytesIO()
    font.save(out, reorderTables=False)
    return out.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--shell", required=True)
    parser.add_argument("--style", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--language", required=True)
    parser.add_argument("--unable", required=True, help="what a browser too old for the program shows")
    parser.add_argument("--noscript", required=True, help="what a browser without scripts shows")
    parser.add_argument("--error-icon", required=True, help="what a screen reader calls an error box's icon")
    parser.add_argument("--icon", required=True, help="the program's icon, SVG")
    parser.add_argument("--licence", action="append", default=[], help="a file whose text the page carries")
    parser.add_argument(
        "--font", action="append", default=[],
        help="FAMILY:STYLE:FILE[:CHARACTERS], STYLE normal or italic; CHARACTERS defaults to the page's letters")
    parser.add_argument("--form", help="the window as the program first shows it, as markup (tools/web_prerender.mjs)")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    faces = []
    for entry in args.font:
        family, style, path, *rest = entry.split(":", 3)
        characters = rest[0] if rest else PAGE_TEXT
        data = base64.b64encode(woff2(path, family, characters)).decode("ascii")
        faces.append(
            f'@font-face{{font-family:"{family}";font-style:{style};font-weight:400;font-display:block;'
            f'src:url(data:font/woff2;base64,{data}) format("woff2")}}')

    def read(path):
        with open(path, encoding="utf-8") as file:
            return file.read()

    licences = "\n\n".join(read(path).strip() for path in args.licence)
    # Neither may end the comment or the script it stands in.
    licences = licences.replace("--", "- -")
    with open(args.wasm, "rb") as file:
        program = file.read()
    # Deflated, in zlib's format, which every browser's own decoder reads.
    wasm = base64.b64encode(zlib.compress(program, 9)).decode("ascii")
    script = read(args.script).replace("</script", "<\\/script")

    # The tab's icon comes with the page: a browser would fetch one.
    icon = "data:image/svg+xml;base64," + base64.b64encode(read(args.icon).encode("utf-8")).decode("ascii")

    page = read(args.shell)
    # The program's texts, in its language: the page's markup around them.
    texts = (("@LANGUAGE@", args.language), ("@TITLE@", args.title), ("@UNABLE@", args.unable),
             ("@NOSCRIPT@", args.noscript), ("@ERROR_ICON@", args.error_icon))
    parts = tuple((key, html.escape(value)) for key, value in texts) + (
        ("@ICON@", icon), ("@LICENCES@", licences), ("@FONTS@", "\n".join(faces)),
        ("@STYLE@", read(args.style).strip()), ("@WASM@", wasm), ("@WASM_SIZE@", str(len(program))), ("@SCRIPT@", script.strip()),
        ("@FORM@", read(args.form).strip() if args.form else ""))
    for key, value in parts:
        if key not in page:
            sys.exit(f"{args.shell}: no {key} to fill in")
        page = page.replace(key, value, 1)
    # The policy lets run only the page's own scripts and styles, as they
    # are: an injected one has no hash of its own in it.
    for key, tag in (("@SCRIPT_HASHES@", "script"), ("@STYLE_HASHES@", "style")):
        if key not in page:
            sys.exit(f"{args.shell}: no {key} to fill in")
        blocks = re.findall(rf"<{tag}>(.*?)</{tag}>", page, re.S)
        hashes = " ".join(
            "'sha256-" + base64.b64encode(hashlib.sha256(block.encode("utf-8")).digest()).decode("ascii") + "'"
            for block in blocks)
        page = page.replace(key, hashes, 1)
    with open(args.output, "w", encoding="utf-8", newline="\n") as file:
        file.write(page)


if __name__ == "__main__":
    main()
