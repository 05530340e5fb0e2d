#!/usr/bin/env python3
"""Fails when a source file is longer than 600 lines or a function longer than 100 lines.

Usage: check-sizes.py [FOLDER]   (default: src)
A function is a brace block whose enclosing blocks are namespaces and classes only; its length
runs from the line where its header starts to its closing brace.
"""
import os
import re
import sys

MAX_FILE = 600
MAX_FUNCTION = 100
SCOPES = re.compile(r'(namespace|class|struct|union|enum)\b')


def Clean(header):
    """The header of a block without preprocessor lines, access labels and template heads."""
    lines = [l for l in header.split('\n') if not l.strip().startswith('#')]
    h = ' '.join(' '.join(lines).split())
    h = re.sub(r'^((public|private|protected)\s*:\s*)+', '', h)
    while h.startswith('template'):
        depth, j = 0, len('template')
        while j < len(h):
            depth += {'<': 1, '>': -1}.get(h[j], 0)
            j += 1
            if depth == 0 and h[j - 1] == '>':
                break
        h = h[j:].lstrip()
    return h


def strip(text):
    """Blanks out comments, strings and character literals, keeping the line breaks."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + '\n' * text.count('\n', i, j))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def long_functions(path):
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    stack = []          # kinds of the open blocks: 'scope', 'function' or 'other'
    header_start = 0    # offset where the current header (text since the last ; { }) began
    found = []
    for i, c in enumerate(text):
        if c == '{':
            header = Clean(text[header_start:i])
            outer = all(k == 'scope' for k, _, _ in stack)
            if SCOPES.match(header) or header.startswith('extern'):
                stack.append(('scope', 0, ''))
            elif outer and '(' in header and not header.endswith('='):
                first = header_start + len(text[header_start:i]) - len(text[header_start:i].lstrip())
                stack.append(('function', text.count('\n', 0, first) + 1, header))
            else:
                stack.append(('other', 0, ''))
            header_start = i + 1
        elif c == '}':
            if stack:
                kind, line, header = stack.pop()
                if kind == 'function':
                    length = text.count('\n', 0, i) + 1 - line + 1
                    if length > MAX_FUNCTION:
                        found.append((line, length, ' '.join(header.split())[:90]))
            header_start = i + 1
        elif c == ';':
            if not stack or stack[-1][0] == 'scope':
                header_start = i + 1
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else 'src'
    bad = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(folder, name)
            lines = open(path, encoding='utf-8', errors='replace').read().count('\n')
            if lines > MAX_FILE:
                bad.append(f'{path}: {lines} lines (at most {MAX_FILE})')
            for line, length, header in long_functions(path):
                bad.append(f'{path}:{line}: function of {length} lines (at most {MAX_FUNCTION}): {header}')
    if bad:
        print('\n'.join(bad))
        return 1
    print('sizes: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
