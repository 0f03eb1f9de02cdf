#!/usr/bin/env python3
"""The include graph between the rooms of src/ (a room is src/<room>/).

  include_graph.py [SRC]            the counts, the circles and the upward lines of the best order
  include_graph.py --edges [SRC]    one line per pair of rooms: count, from, to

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


def main(argv):
    args = [a for a in argv if not a.startswith('--')]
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
