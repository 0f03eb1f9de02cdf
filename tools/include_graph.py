#!/usr/bin/env python3
"""The include graph between the rooms of src/ (a room is src/<room>/), and its check against
the plan of the house.

  include_graph.py [SRC]            the counts, the circles and the upward lines of the best order
  include_graph.py --lines [SRC]    the same, with each upward line
  include_graph.py --edges [SRC]    one line per pair of rooms: count, from, to
  include_graph.py --plan PAGE SRC  the upward lines in the page's order of rooms, and the
                                    circles left without them
  include_graph.py --check PAGE SRC every include between rooms against the plan page (PAGE,
                                    docs/design.md): exit status 1 and one line per fault when
                                    an include is not allowed or the page does not hold

Only quoted includes naming a room ("room/file.h") are read; a file's includes of its own room
are not between rooms. The best order is the one with the fewest include lines pointing upwards
(a room below including a room above), found exactly over all orders of the rooms.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def include_lines(src):
    """Yields (file relative to src, line number, from room, to room, included path)."""
    rooms = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    for root, _dirs, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.h', '.cc')):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            room = rel.split(os.sep)[0]
            with open(path, encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or '/' not in m.group(1):
                        continue
                    target = m.group(1).split('/')[0]
                    if target in rooms:
                        yield rel, number, room, target, m.group(1)


def edges(src):
    count = defaultdict(int)
    for _rel, _n, a, b, _inc in include_lines(src):
        if a != b:
            count[(a, b)] += 1
    return count


def strong_components(nodes, count):
    """Tarjan's strongly connected components; returns the lists of more than one room."""
    out = defaultdict(list)
    for (a, b) in count:
        out[a].append(b)
    index, low, stack, on, comps = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in out[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                comps.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return comps


def best_order(nodes, count):
    """The order (bottom first) with the fewest upward include lines, by a walk over subsets."""
    nodes = sorted(nodes)
    n = len(nodes)
    w = [[count.get((a, b), 0) for b in nodes] for a in nodes]
    full = (1 << n) - 1
    cost = [None] * (1 << n)
    choice = [0] * (1 << n)
    cost[0] = 0
    for s in range(1 << n):
        if cost[s] is None:
            continue
        for r in range(n):
            if s >> r & 1:
                continue
            # r goes on top of the rooms in s: their includes of r point upwards.
            up = sum(w[i][r] for i in range(n) if s >> i & 1)
            t = s | 1 << r
            if cost[t] is None or cost[s] + up < cost[t]:
                cost[t] = cost[s] + up
                choice[t] = r
    order, s = [], full
    while s:
        r = choice[s]
        order.append(nodes[r])
        s &= ~(1 << r)
    order.reverse()
    return order, cost[full]


def table_rows(text, first_heading):
    """The rows (lists of cells) of the first Markdown table whose heading row begins with
    first_heading, in their order; None when the page has no such table."""
    lines = text.split('\n')
    for i, line in enumerate(lines):
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if line.lstrip().startswith('|') and cells and cells[0] == first_heading:
            rows = []
            for row in lines[i + 2:]:
                if not row.lstrip().startswith('|'):
                    break
                rows.append([c.strip() for c in row.strip().strip('|').split('|')])
            return rows
    return None


def quoted(cell):
    """The names a cell gives in backticks."""
    return re.findall(r'`([^`]+)`', cell)


def read_plan(text):
    """The plan as the page gives it: (rooms bottom first, the rooms each may include, the
    upward lines allowed as (file, included path) -> reason, the files that may include any
    room, faults of the page itself)."""
    faults = []
    rows = table_rows(text, 'Room')
    if rows is None:
        return [], {}, {}, set(), ['the page has no table of rooms (a heading row "| Room | ...")']
    order, allowed = [], {}
    for row in rows:
        names = quoted(row[0])
        if len(names) != 1:
            faults.append(f'a row of the rooms table names no room in backticks: {row[0]!r}')
            continue
        room = names[0]
        order.append(room)
        allowed[room] = set(quoted(row[-1]))
    place = {r: i for i, r in enumerate(order)}
    for room in order:
        for other in sorted(allowed[room]):
            if other not in place:
                faults.append(f'the row of {room} allows {other}, which has no row')
            elif place[other] >= place[room]:
                faults.append(f'the row of {room} allows {other}, which is not below it: an '
                              f'upward include belongs in the table of upward includes')
    upward, anywhere = {}, set()
    for row in table_rows(text, 'File') or []:
        files = ['*'] if row[0] == 'every file' else quoted(row[0])
        targets = quoted(row[1]) if len(row) > 1 else []
        reason = row[2] if len(row) > 2 else ''
        if len(files) != 1 or not reason:
            faults.append(f'a row of the upward includes needs one file and a reason: {row!r}')
            continue
        if 'any room' in row[1]:
            anywhere.add(files[0])
        for target in targets:
            upward[(files[0], target)] = reason
    return order, allowed, upward, anywhere, faults


def check(page, src):
    """The faults of src's include lines and of the page, one line each."""
    with open(page, encoding='utf-8') as f:
        order, allowed, upward, anywhere, faults = read_plan(f.read())
    rooms = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for room in rooms:
        if room not in allowed:
            faults.append(f'src/{room}/ is a room the page has no row for (add its row: what it '
                          f'holds, its seam header, its state record, the rooms it may include)')
    for room in allowed:
        if room not in rooms:
            faults.append(f'the page has a row for {room}, which is no room of src/')
    used = set()
    for rel, number, a, b, inc in include_lines(src):
        if a == b or rel in anywhere:
            continue
        if (rel, inc) in upward or ('*', inc) in upward:
            used.add((rel, inc) if (rel, inc) in upward else ('*', inc))
            continue
        if b in allowed.get(a, set()):
            continue
        faults.append(f'src/{rel}:{number}: #include "{inc}": the plan has no arrow {a} -> {b}')
    for (rel, inc) in sorted(set(upward) - used):
        if rel != '*':
            faults.append(f'the page allows src/{rel} to include "{inc}", which it no longer '
                          f'does (take the row out)')
    for rel in sorted(anywhere):
        if not os.path.exists(os.path.join(src, rel)):
            faults.append(f'the page names src/{rel} as a host entry file, which does not exist')
    return faults


def main(argv):
    args = [a for a in argv if not a.startswith('--')]
    if '--check' in argv:
        if len(args) != 2:
            print('usage: include_graph.py --check PAGE SRC', file=sys.stderr)
            return 2
        faults = check(args[0], args[1])
        for fault in faults:
            print(fault)
        if faults:
            print(f'{len(faults)} fault(s) against the plan of the house ({args[0]}): an include '
                  f'between rooms follows an arrow of its room\'s row ("May include"), or is one '
                  f'of the upward includes the page names with its reason; move the include, or '
                  f'change the page in the same commit and say why there')
            return 1
        print(f'every include between the rooms of {args[1]} follows {args[0]}')
        return 0
    if '--plan' in argv:
        # The graph in the page's order: the upward lines are those the page names, and the
        # circles left once they are set aside.
        here = os.path.dirname(__file__)
        page = args[0] if args else os.path.join(here, '..', 'docs', 'design.md')
        src = args[1] if len(args) > 1 else os.path.join(here, '..', 'src')
        with open(page, encoding='utf-8') as f:
            order, _allowed, _upward, _anywhere, _faults = read_plan(f.read())
        place = {r: i for i, r in enumerate(order)}
        lines = [(rel, n, a, b, inc) for rel, n, a, b, inc in include_lines(src) if a != b]
        up = [l for l in lines if place.get(l[2], 0) < place.get(l[3], 0)]
        down = defaultdict(int)
        for rel, n, a, b, inc in lines:
            if place.get(a, 0) > place.get(b, 0):
                down[(a, b)] += 1
        print(f'include lines between rooms: {len(lines)}; upward in the order of {page}: '
              f'{len(up)} ({len({l[0] for l in up})} files)')
        for rel, n, a, b, inc in up:
            print(f'  {rel}:{n}: {inc}')
        comps = strong_components(set(order), down)
        print('without them: ' + ('no circle' if not comps else
                                  '; '.join('circle of ' + ' '.join(c) for c in comps)))
        return 0
    src = args[0] if args else os.path.join(os.path.dirname(__file__), '..', 'src')
    count = edges(src)
    nodes = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    if '--edges' in argv:
        for (a, b), c in sorted(count.items()):
            print(c, a, b)
        return 0
    total = sum(count.values())
    comps = strong_components(nodes, count)
    order, up = best_order(nodes, count)
    place = {r: i for i, r in enumerate(order)}
    print(f'rooms: {len(nodes)}; include lines between rooms: {total}; '
          f'pairs of rooms: {len(count)}')
    for c in comps:
        print(f'circle of {len(c)} rooms: {" ".join(c)}')
    if not comps:
        print('no circle')
    print(f'best order, bottom first: {" < ".join(order)}')
    print(f'upward include lines in it: {up}')
    for (a, b), c in sorted(count.items()):
        if place[a] < place[b]:
            print(f'  up: {a} -> {b}: {c}')
    if '--lines' in argv:
        for rel, n, a, b, inc in include_lines(src):
            if a != b and place[a] < place[b]:
                print(f'    {rel}:{n}: {inc}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
