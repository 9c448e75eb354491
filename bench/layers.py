#!/usr/bin/env python3
"""layers.py - the shape of the code, read from its #include lines: the rings of units (a
unit is a .h with its .cpp; a ring is a set of units that include each other round), the
largest files, the lines of each layer, and every include that goes against the layering
(app -> toolkit/plot -> toolkit/ui -> platform <- platform/hosts/*).

Usage: bench/layers.py [--check] [SOURCE_DIR]   (default: the checkout this script is in)
  --check   prints only what is wrong and exits with 1 when there is a ring of units or an
            include against the layering (the layers.OneWay test runs it so)
Counts the files git tracks (in a tree that is no checkout, every file but the build
folders); lines are those of .h .cpp .js .mjs .sh .cmake .py files.
"""
import os
import re
import subprocess
import sys

LAYERS = ["app/", "toolkit/plot/", "toolkit/ui/", "platform/hosts/window/",
          "platform/hosts/headless/", "platform/hosts/web/", "platform/hosts/shared/",
          "platform/hosts/files/", "platform/", "tools/", "tests/", "fuzz/", "bench/", "web/"]
# Rank of the program's layers: a file may include only its own rank or a lower one.
RANK = {"platform/": 0, "toolkit/ui/": 1, "toolkit/plot/": 2, "app/": 3}
SHARED_HOST_FOLDERS = ("platform/hosts/shared/", "platform/hosts/files/")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
CODE = (".h", ".cpp", ".js", ".mjs", ".sh", ".cmake", ".py")


def tracked(root):
    """The files git tracks; in a tree that is no git checkout (an unpacked release, the
    mutation check's copy), every file but the build folders and installed node modules."""
    run = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True)
    if run.returncode == 0 and os.path.exists(os.path.join(root, ".git")):
        return [f for f in run.stdout.split("\n") if f and "node_modules/" not in f]
    files = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [d for d in subfolders if not (
            d.startswith((".", "build")) or d in ("out", "node_modules"))]
        files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(files)


def layer(path):
    return next((p for p in LAYERS if path.startswith(p)), None)


def includes(root, path):
    with open(os.path.join(root, path), errors="replace") as f:
        return [m.group(1) for m in map(INCLUDE.match, f) if m]


def line_count(root, path):
    with open(os.path.join(root, path), errors="replace") as f:
        return sum(1 for _ in f)


def unit_graph(root, sources):
    units = {os.path.splitext(f)[0] for f in sources}
    edges = {u: set() for u in units}
    for f in sources:
        u = os.path.splitext(f)[0]
        for target in includes(root, f):
            t = os.path.splitext(target)[0]
            if t != u and t in units:
                edges[u].add(t)
    return edges


def rings(edges):
    """Strongly connected sets of more than one unit (Tarjan's algorithm, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            v, children = work[-1]
            w = next(children, None)
            if w is not None:
                if w not in index:
                    index[w] = low[w] = len(index)
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(edges[w]))))
                elif w in on_stack:
                    low[v] = min(low[v], index[w])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                ring = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    ring.append(w)
                    if w == v:
                        break
                if len(ring) > 1:
                    found.append(sorted(ring))
    return found


def wrong_way(root, sources):
    """Includes that go up a layer, or from one host into another."""
    found = []
    for f in sources:
        here = layer(f)
        for target in includes(root, f):
            there = layer(target)
            if here in RANK and there in RANK and RANK[there] > RANK[here]:
                found.append(f"{f} -> {target}")
            elif (here and there and here.startswith("platform/hosts/") and here != there
                  and there.startswith("platform/hosts/") and there not in SHARED_HOST_FOLDERS):
                found.append(f"{f} -> {target}")
            elif here in RANK and here != "platform/" and (
                    target == "platform/host.h" or (there or "").startswith("platform/hosts/")):
                found.append(f"{f} -> {target}")
    return found


def check(root, sources):
    found = rings(unit_graph(root, sources))
    against = wrong_way(root, sources)
    for ring in found:
        print("ring of units: " + " <-> ".join(ring))
    for line in against:
        print("include against the layering: " + line)
    return 1 if found or against else 0


def main():
    args = sys.argv[1:]
    checking = "--check" in args
    args = [a for a in args if a != "--check"]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = tracked(root)
    sources = [f for f in files if f.endswith((".h", ".cpp"))]
    if checking:
        sys.exit(check(root, sources))
    edges = unit_graph(root, sources)
    found = rings(edges)
    print(f"units: {len(edges)}, includes between units: {sum(map(len, edges.values()))}")
    print(f"rings of units: {len(found)}")
    for ring in found:
        print("  " + " <-> ".join(ring))
    sizes = sorted(((line_count(root, f), f) for f in sources), reverse=True)
    print("largest files: " + ", ".join(f"{f} {n}" for n, f in sizes[:3]))
    totals = {}
    for f in files:
        if f.endswith(CODE) and layer(f):
            lines, count = totals.get(layer(f), (0, 0))
            totals[layer(f)] = (lines + line_count(root, f), count + 1)
    print("lines of each layer:")
    for name in sorted(totals):
        print(f"  {name:26} {totals[name][0]:6} in {totals[name][1]} files")
    against = wrong_way(root, sources)
    print(f"includes against the layering: {len(against)}")
    for line in against:
        print("  " + line)


if __name__ == "__main__":
    main()
