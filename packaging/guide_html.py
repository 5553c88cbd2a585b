#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns the guides into the release set's web pages.

    guide_html.py OUT [GUIDE.md...]      (the guides: the teacher's and the
                                          administrator's, in docs/)

Each guide becomes one HTML file in OUT, its pictures inside it, so that
it opens as it is from a USB stick on any school computer, in any
browser, with no internet (a .md with LF line ends opens as one long
line in Windows 7's Notepad, and its pictures are not beside it).
docs/teacher.ru.md becomes teacher.ru.html, docs/teacher.md
teacher.en.html. The same guides give the same bytes.

Only the Markdown the guides use is understood: headings, paragraphs,
lists (nested by indent), quotes, tables, indented code, and inline
code, bold, links, pictures and <img> tags.
"""
import base64
import html
import os
import re
import sys

STYLE = """\
body { font: 16px/1.5 "Liberation Sans", Arial, sans-serif; color: #111;
       max-width: 46em; margin: 2em auto; padding: 0 1em; }
h1 { font-size: 1.6em; } h2 { font-size: 1.3em; margin-top: 1.6em; }
h3 { font-size: 1.1em; }
code, pre { font-family: "Liberation Mono", Consolas, monospace; }
code { background: #f0f0f0; padding: 0 .2em; }
pre { background: #f0f0f0; padding: .6em 1em; overflow-x: auto; }
table { border-collapse: collapse; margin: .6em 0; }
th, td { border: 1px solid #999; padding: .2em .6em; text-align: left;
         vertical-align: top; }
blockquote { border-left: 4px solid #999; margin: 1em 0; padding: 0 1em;
             background: #f8f8f8; }
img { max-width: 100%; }
"""

LIST_ITEM = re.compile(r'( *)(\d+\.|-) (.*)')


def out_name(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    return stem + ('.html' if stem.endswith('.ru') else '.en.html')


def language(path):
    return 'ru' if path.endswith('.ru.md') else 'en'


class Guide:
    def __init__(self, path):
        self.folder = os.path.dirname(path)

    def picture(self, src):
        if re.match(r'[a-z]+:', src):
            return src
        with open(os.path.join(self.folder, src), 'rb') as f:
            data = base64.b64encode(f.read()).decode('ascii')
        kind = 'svg+xml' if src.endswith('.svg') else os.path.splitext(src)[1][1:]
        return f'data:image/{kind};base64,{data}'

    def link(self, href):
        if href.endswith('.md') and not re.match(r'[a-z]+:', href):
            return out_name(href)
        return href

    def inline(self, text):
        # Code spans first, so that nothing inside them is read as markup.
        parts = re.split(r'(`[^`]*`)', text)
        done = []
        for part in parts:
            if part.startswith('`') and part.endswith('`') and len(part) > 1:
                done.append('<code>' + html.escape(part[1:-1], quote=False) + '</code>')
                continue
            part = html.escape(part, quote=False)
            part = re.sub(r'!\[([^\]]*)\]\(([^)]+)\)',
                          lambda m: f'<img src="{self.picture(m[2])}" alt="{html.escape(m[1])}">', part)
            part = re.sub(r'\[([^\]]+)\]\(([^)]+)\)',
                          lambda m: f'<a href="{html.escape(self.link(m[2]))}">{m[1]}</a>', part)
            part = re.sub(r'\*\*(.+?)\*\*', r'<strong>\1</strong>', part)
            done.append(part)
        return ''.join(done)

    def raw(self, line):
        # An <img> written as HTML, for its width: only its picture is inlined.
        return re.sub(r'src="([^"]+)"', lambda m: f'src="{self.picture(m[1])}"', line.strip())

    def table(self, rows):
        cells = [[c.strip() for c in row.strip().strip('|').split('|')] for row in rows]
        head, body = cells[0], cells[2:]
        out = ['<table>', '<tr>' + ''.join(f'<th>{self.inline(c)}</th>' for c in head) + '</tr>']
        out += ['<tr>' + ''.join(f'<td>{self.inline(c)}</td>' for c in row) + '</tr>' for row in body]
        return out + ['</table>']

    def blocks(self, lines):
        out = []
        i = 0
        while i < len(lines):
            line = lines[i]
            if not line.strip():
                i += 1
            elif line.startswith('#'):
                level = len(line) - len(line.lstrip('#'))
                out.append(f'<h{level}>{self.inline(line[level:].strip())}</h{level}>')
                i += 1
            elif line.startswith('    '):
                code = []
                while i < len(lines) and (lines[i].startswith('    ') or not lines[i].strip()):
                    code.append(lines[i][4:])
                    i += 1
                while code and not code[-1].strip():
                    code.pop()
                out.append('<pre>' + html.escape('\n'.join(code), quote=False) + '</pre>')
            elif line.startswith('>'):
                quoted = []
                while i < len(lines) and lines[i].startswith('>'):
                    quoted.append(lines[i][2:] if lines[i].startswith('> ') else lines[i][1:])
                    i += 1
                out += ['<blockquote>'] + self.blocks(quoted) + ['</blockquote>']
            elif line.startswith('|'):
                rows = []
                while i < len(lines) and lines[i].startswith('|'):
                    rows.append(lines[i])
                    i += 1
                out += self.table(rows)
            elif LIST_ITEM.match(line):
                i = self.list(lines, i, out)
            elif line.startswith('<'):
                out.append(self.raw(line))
                i += 1
            else:
                paragraph = []
                while (i < len(lines) and lines[i].strip() and not lines[i].startswith(('#', '|', '>', '    '))
                       and not LIST_ITEM.match(lines[i])):
                    paragraph.append(lines[i].strip())
                    i += 1
                out.append('<p>' + self.inline(' '.join(paragraph)) + '</p>')
        return out

    def list(self, lines, i, out):
        ordered = LIST_ITEM.match(lines[i])[2] != '-'
        out.append('<ol>' if ordered else '<ul>')
        while i < len(lines):
            m = LIST_ITEM.match(lines[i])
            if not m or (m[2] != '-') != ordered:
                break
            indent = len(m[1]) + len(m[2]) + 1
            item = [m[3]]
            i += 1
            # The item goes on while its lines are indented past its marker,
            # blank lines between them included.
            while i < len(lines):
                if lines[i].strip() and lines[i].startswith(' ' * indent):
                    item.append(lines[i][indent:])
                elif not lines[i].strip() and i + 1 < len(lines) and lines[i + 1].startswith(' ' * indent):
                    item.append('')
                else:
                    break
                i += 1
            inner = self.blocks(item)
            if len(inner) == 1 and inner[0].startswith('<p>'):
                inner = [inner[0][3:-4]]
            elif inner and inner[0].startswith('<p>') and '' not in item[:2]:
                # A first line run into the item's own text stays tight.
                inner[0] = inner[0][3:-4]
            out.append('<li>' + '\n'.join(inner) + '</li>')
            while i < len(lines) and not lines[i].strip():
                if i + 1 < len(lines) and LIST_ITEM.match(lines[i + 1]):
                    i += 1
                else:
                    break
        out.append('</ol>' if ordered else '</ul>')
        return i

    def page(self, path):
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
        title = lines[0].lstrip('#').strip()
        body = self.blocks(lines)
        # Markdown this converter does not know would reach a teacher as is.
        text = re.sub(r'<pre>.*?</pre>|<code>.*?</code>|<[^>]+>', ' ', '\n'.join(body), flags=re.S)
        for leftover in (r'\]\(', r'\*\*', r'^\s*\|', r'^\s*#', r'^\s*(\d+\.|-) '):
            m = re.search(leftover, text, re.M)
            if m:
                sys.exit(f'{path}: Markdown left in the page: {text[max(0, m.start() - 30):m.end() + 30]!r}')
        return (f'<!DOCTYPE html>\n<html lang="{language(path)}">\n<head>\n<meta charset="utf-8">\n'
                f'<meta name="viewport" content="width=device-width, initial-scale=1">\n'
                f'<title>{html.escape(title)}</title>\n<style>\n{STYLE}</style>\n</head>\n<body>\n'
                + '\n'.join(body) + '\n</body>\n</html>\n')


GUIDES = ['teacher.ru.md', 'teacher.md', 'administrator.ru.md', 'administrator.md']


def main():
    if len(sys.argv) < 2:
        sys.exit('usage: guide_html.py OUT [GUIDE.md...]')
    out = sys.argv[1]
    docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'docs')
    paths = sys.argv[2:] or [os.path.join(docs, name) for name in GUIDES]
    os.makedirs(out, exist_ok=True)
    for path in paths:
        with open(os.path.join(out, out_name(path)), 'w', encoding='utf-8', newline='\n') as f:
            f.write(Guide(path).page(path))


if __name__ == '__main__':
    main()
