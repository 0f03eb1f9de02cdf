#!/usr/bin/env python3
"""Counts the editor-wide variables the headers of src/ declare, room by room.

Every `extern` declaration of a variable in a header under src/ counts once per name it
declares (`extern bool A, B;` is two); constants (`extern const ...`) are not state and are left
out. A variable whose type is a plain record of the program's own (a struct defined under src/,
not an array of them) is a record; the rest are loose variables.

    tools/count_globals.py [ROOT] [--list]

ROOT is the tree holding src/ (the current directory by default); --list names each variable.
"""
import os
import re
import sys

EXTERN = re.compile(r'^\s*extern\s+(?!"C")([^;(]*);')
STRUCT = re.compile(r'^\s*struct\s+([A-Za-z_]\w*)\s*(?:final\s*)?\{')


def headers(src):
    for d, _, files in os.walk(src):
        for f in sorted(files):
            if f.endswith('.h'):
                yield os.path.join(d, f)


def record_types(src):
    names = set()
    for d, _, files in os.walk(src):
        for f in files:
            if f.endswith(('.h', '.cc')):
                with open(os.path.join(d, f), encoding='utf-8', errors='replace') as fh:
                    for line in fh:
                        m = STRUCT.match(line)
                        if m:
                            names.add(m.group(1))
    return names


def declarations(src):
    """(header, room, type, name, is_array) of every extern variable."""
    for path in headers(src):
        with open(path, encoding='utf-8', errors='replace') as fh:
            for line in fh:
                m = EXTERN.match(line)
                if not m or m.group(1).lstrip().startswith('const '):
                    continue
                decl = m.group(1).strip()
                # The type is what comes before the first declarator's name.
                first = re.match(r'(.*?[\s*&])\s*([A-Za-z_]\w*)\s*(\[|,|=|$)', decl)
                if not first:
                    continue
                vtype = first.group(1).strip()
                rest = decl[len(first.group(1)):]
                rel = os.path.relpath(path, os.path.dirname(src))
                room = rel.split(os.sep)[1]
                for part in re.sub(r'\[[^\]]*\]', '[]', rest).split(','):
                    part = part.strip()
                    name = re.match(r'[*&\s]*([A-Za-z_]\w*)', part).group(1)
                    yield rel, room, vtype, name, '[]' in part


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    root = args[0] if args else '.'
    src = os.path.join(root, 'src')
    records = record_types(src)
    rows = list(declarations(src))
    rooms = {}
    for rel, room, vtype, name, array in rows:
        is_record = vtype in records and not array
        r = rooms.setdefault(room, {'loose': 0, 'records': 0, 'headers': set(), 'loose_headers': set()})
        r['records' if is_record else 'loose'] += 1
        r['headers'].add(rel)
        if not is_record:
            r['loose_headers'].add(rel)
        if '--list' in sys.argv:
            print(f"{'record' if is_record else 'loose '}  {rel}: {vtype} {name}{'[]' if array else ''}")
    print(f"{'room':10} {'externs':>7} {'loose':>6} {'records':>7} {'headers':>7}")
    for room in sorted(rooms):
        r = rooms[room]
        print(f"{room:10} {r['loose'] + r['records']:7} {r['loose']:6} {r['records']:7} "
              f"{len(r['headers']):7}")
    loose = sum(r['loose'] for r in rooms.values())
    recs = sum(r['records'] for r in rooms.values())
    hdrs = sum(len(r['headers']) for r in rooms.values())
    loose_hdrs = sum(len(r['loose_headers']) for r in rooms.values())
    print(f"{'all':10} {loose + recs:7} {loose:6} {recs:7} {hdrs:7}")
    print(f"loose variables: {loose} in {loose_hdrs} headers")


if __name__ == '__main__':
    main()
