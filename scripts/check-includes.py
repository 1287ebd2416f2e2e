#!/usr/bin/env python3
"""Fails when an #include of src/ runs from a lower layer up to a higher one, or when files
of different folders include each other in a circle.

    scripts/check-includes.py [SRC]     # the tree's own sources (default: src/ beside it)
    scripts/check-includes.py --self-test

A folder belongs to the layer of its first path element; a file may include files of its
own layer and of the layers below. The programs apart (glyphdrop, freshpoll) stand on the
layers below them and nothing includes them.
"""

import os
import re
import sys
import tempfile

# The layers, from the bottom up: the one place they are written down.
LAYERS = {
    "platform": 0,
    "fontlib": 1,
    "ui": 2,
    "fontview": 2,
    "ops": 3,
    "tools": 3,
    "app": 4,
}
APART = {"installer": 4, "updater": 4}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".cpp")


def layer_of(folder):
    top = folder.split("/")[0]
    if top in LAYERS:
        return LAYERS[top]
    return APART.get(top)


def includes(root):
    """(including file, included file) for every include of a file under root that names a
    file under root; paths relative to root."""
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            source = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                if os.path.isfile(os.path.join(root, target)):
                    yield source, target


def problems(root):
    found = []
    graph = {}
    for source, target in includes(root):
        sfolder, tfolder = os.path.dirname(source), os.path.dirname(target)
        stop, ttop = sfolder.split("/")[0], tfolder.split("/")[0]
        slayer, tlayer = layer_of(sfolder), layer_of(tfolder)
        if slayer is None or tlayer is None:
            found.append(f"{source}: folder without a layer ({stop if slayer is None else ttop}/)")
        elif ttop in APART and ttop != stop:
            found.append(f"{source} includes {target}: {ttop}/ is a program of its own")
        elif stop in APART and ttop != stop and tlayer >= slayer:
            found.append(f"{source} includes {target}: {stop}/ stands only on the layers below it")
        elif tlayer > slayer:
            found.append(f"{source} includes {target}: {stop}/ lies below {ttop}/")
        if sfolder != tfolder:
            graph.setdefault(sfolder, {}).setdefault(tfolder, (source, target))
    found += circles(graph)
    return found


def circles(graph):
    """One line per circle of folders (each strongly connected set of more than one
    folder), naming an include for each step of one way round it."""
    index, low, stack, on_stack, sets = {}, {}, [], set(), []
    counter = [0]

    def visit(node):  # Tarjan's algorithm
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            members = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                members.add(member)
                if member == node:
                    break
            if len(members) > 1:
                sets.append(members)

    for node in sorted(graph):
        if node not in index:
            visit(node)
    lines = []
    for members in sets:
        # The shortest way round from the first folder, found breadth first.
        start = min(members)
        came_from, queue, end = {}, [start], None
        while queue and end is None:
            node = queue.pop(0)
            for nxt in sorted(graph[node]):
                if nxt == start:
                    end = node
                    break
                if nxt in members and nxt not in came_from:
                    came_from[nxt] = node
                    queue.append(nxt)
        path = [end]
        while path[-1] != start:
            path.append(came_from[path[-1]])
        path.reverse()
        steps = [graph[a][b] for a, b in zip(path, path[1:] + [start])]
        lines.append("folders include each other: " + " -> ".join(path + [start]) + " (" +
                     "; ".join(f"{s} includes {t}" for s, t in steps) + ")")
    return lines


def self_test():
    """The check against small trees, each with one fault or none."""
    cases = [
        ("sound", {"fontlib/a.h": "platform/b.h", "platform/b.h": None}, 0),
        ("same layer", {"tools/a.h": "ops/b.h", "ops/b.h": None}, 0),
        ("up a layer", {"ops/a.cpp": "app/b.h", "app/b.h": None}, 1),
        ("into a program", {"app/a.cpp": "installer/b.h", "installer/b.h": None}, 1),
        ("a program up", {"updater/a.cpp": "app/b.h", "app/b.h": None}, 1),
        ("a circle", {"app/x/a.h": "app/y/b.h", "app/y/b.h": "app/x/c.h", "app/x/c.h": None}, 1),
        ("no layer", {"misc/a.h": "fontlib/b.h", "fontlib/b.h": None}, 1),
    ]
    failed = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, target in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(f'#include "{target}"\n' if target else "// nothing\n")
            got = problems(root)
            if len(got) != expected:
                failed += 1
                print(f"self-test {name}: expected {expected} problem(s), found {got}")
    print(f"check-includes self-test: {len(cases) - failed} of {len(cases)} cases as expected")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    found = problems(root)
    for line in found:
        print(line)
    if found:
        return 1
    print("check-includes: no include runs up a layer, no folders include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
