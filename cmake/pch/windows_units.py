#!/usr/bin/env python3
"""Prints which of the given C++ units parse Windows' own headers, and which
parse GoogleTest's.

    windows_units.py SOURCE_DIR MINGW_INCLUDE_DIR UNIT...

prints "windows UNIT" and "gtest UNIT" lines. A unit parses Windows' headers
when it, or a header of the tree that it includes (followed through the
tree's headers, whatever the preprocessor conditions), includes a header that
only the MinGW headers have: <windows.h>, <commctrl.h>, <winsock2.h>... and
not one of the standard library's; GoogleTest's when it reaches
<gtest/...>. Those units get a precompiled header (cmake/OrvoPch.cmake); for
the others it would cost more to load than it saves.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def main():
    src, mingw = sys.argv[1], sys.argv[2]
    units = sys.argv[3:]
    # The tree's headers by file name (a quoted include is looked up beside
    # its includer first).
    headers = {}
    for top, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if d not in ('.git', 'build')]
        for f in files:
            if f.endswith(('.h', '.hpp', '.inl')):
                headers.setdefault(f, []).append(os.path.join(top, f))
    std = set()
    for d in ('/usr/include', '/usr/include/c++/12', '/usr/include/x86_64-linux-gnu'):
        if os.path.isdir(d):
            std.update(os.listdir(d))
    windows_only = {h for h in os.listdir(mingw) if h not in std}
    kinds = {
        'windows': lambda name: name in windows_only,
        'gtest': lambda name: name.startswith('gtest/'),
    }
    texts = {}

    def includes(path):
        if path not in texts:
            try:
                text = open(path, encoding='utf-8', errors='replace').read()
            except OSError:
                text = ''
            texts[path] = INCLUDE.findall(text)
        return texts[path]

    def reaches(path, is_outside, seen):
        # Depth first through the tree's headers; a header met again on the
        # way (an include cycle, or one already searched) adds nothing new.
        if path in seen:
            return False
        seen.add(path)
        for kind, name in includes(path):
            base = os.path.basename(name)
            near = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if kind == '"' and os.path.isfile(near):
                candidates = [near]
            else:
                candidates = headers.get(base, []) if '/' not in name or base in headers else []
            if candidates:
                if any(reaches(c, is_outside, seen) for c in candidates):
                    return True
            elif kind == '<' and is_outside(name):
                return True
        return False

    for unit in units:
        for kind, is_outside in kinds.items():
            if reaches(unit, is_outside, set()):
                print(kind, unit)


main()
