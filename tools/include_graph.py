#!/usr/bin/env python3
"""Finds include cycles in the source tree.

Reads every `#include "..."` line of the C++ files under the source folders
and builds two graphs:

* the unit graph: a .cpp and the .h of the same name are one unit, so that
  "A.cpp includes B.h while B.cpp includes A.h" counts as a cycle between
  the units A and B, although no header includes itself;
* the header graph: headers only, for the cycles the compiler itself would
  trip over.

Cycles are reported per folder. With --check FOLDER (repeatable) the script
exits with status 1 when a cycle touches a unit of that folder.

Usage:  python3 tools/include_graph.py [--root DIR] [--all] [--check editor/ui]
"""

import argparse
import collections
import os
import re
import sys

SOURCE_FOLDERS = ("engine", "editor", "shell", "calc", "sysdata", "txdview", "apps")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def source_files(root, folders):
    """Paths relative to root, with forward slashes, sorted."""
    found = []
    for folder in folders:
        top = os.path.join(root, folder)
        for directory, subdirs, names in os.walk(top):
            subdirs.sort()
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    found.append(os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/"))
    return sorted(found)


def resolve(root, including, target, known):
    """The tree file an include names: from the root first, then beside the including file."""
    candidates = (target, os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/"))
    for candidate in candidates:
        if candidate in known:
            return candidate
    return None


def include_edges(root, files):
    """{file: [included tree files]}; includes outside the tree (Qt, the standard library) are left out."""
    known = set(files)
    edges = {}
    for path in files:
        targets = []
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for line in source:
                match = INCLUDE.match(line)
                if match:
                    resolved = resolve(root, path, match.group(1), known)
                    if resolved and resolved not in targets:
                        targets.append(resolved)
        edges[path] = targets
    return edges


def unit_of(path):
    return os.path.splitext(path)[0]


def folder_of(node):
    return os.path.dirname(node)


def unit_graph(edges):
    graph = collections.defaultdict(set)
    for path, targets in edges.items():
        graph[unit_of(path)]
        for target in targets:
            if unit_of(target) != unit_of(path):
                graph[unit_of(path)].add(unit_of(target))
    return graph


def header_graph(edges):
    graph = collections.defaultdict(set)
    for path, targets in edges.items():
        if not path.endswith(HEADER_SUFFIXES):
            continue
        graph[path]
        for target in targets:
            if target.endswith(HEADER_SUFFIXES):
                graph[path].add(target)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm without recursion; yields the components as sorted lists."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def cycles(graph):
    """Components that hold a cycle: several nodes, or one that includes itself."""
    return [c for c in strongly_connected(graph) if len(c) > 1 or c[0] in graph.get(c[0], ())]


def shortest_cycle(graph, component):
    """One concrete loop through the component's first node, for the report."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for child in sorted(graph.get(node, ())):
            if child == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if child in members and child not in previous:
                previous[child] = node
                queue.append(child)
    return component


def in_folder(node, folder):
    folder = folder.strip("/")
    return folder in ("", ".") or node == folder or node.startswith(folder + "/")


def report(graph, components, kind, lines):
    """Adds the cycles to lines, grouped under each folder they touch."""
    by_folder = collections.defaultdict(list)
    for component in components:
        for folder in sorted({folder_of(node) for node in component}):
            by_folder[folder].append(component)
    for folder in sorted(by_folder):
        for component in by_folder[folder]:
            names = ", ".join(os.path.basename(node) if folder_of(node) == folder else node for node in component)
            lines.append("  %s: %s cycle among %s; for one: %s" %
                         (folder, kind, names, " -> ".join(shortest_cycle(graph, component))))
    return by_folder


def main(argv):
    parser = argparse.ArgumentParser(description="Reports include cycles between the files of the tree.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="the repository root (default: the parent of tools/)")
    parser.add_argument("--check", action="append", default=[], metavar="FOLDER",
                        help="exit with status 1 when a cycle touches FOLDER (repeatable)")
    parser.add_argument("--all", action="store_true", help="list every folder, also those without a cycle")
    args = parser.parse_args(argv)

    root = os.path.abspath(args.root)
    folders = [f for f in SOURCE_FOLDERS if os.path.isdir(os.path.join(root, f))]
    if not folders:
        print("include_graph: no source folder under %s" % root, file=sys.stderr)
        return 2
    files = source_files(root, folders)
    edges = include_edges(root, files)
    units = unit_graph(edges)
    headers = header_graph(edges)
    unit_cycles = cycles(units)
    header_cycles = cycles(headers)

    lines = ["%d files, %d units, %d include lines inside the tree" %
             (len(files), len(units), sum(len(t) for t in edges.values()))]
    touched = set()
    touched |= set(report(units, unit_cycles, "unit", lines))
    touched |= set(report(headers, header_cycles, "header", lines))
    every_folder = sorted({folder_of(f) for f in files})
    if args.all:
        lines.extend("  %s: no cycle" % f for f in every_folder if f not in touched)
    lines.append("%d unit cycle(s), %d header cycle(s) in %d folder(s)" %
                 (len(unit_cycles), len(header_cycles), len(every_folder)))
    print("\n".join(lines))

    failed = False
    for folder in args.check:
        if not any(in_folder(f, folder) for f in files):
            print("check %s: no source file there" % folder, file=sys.stderr)
            failed = True
            continue
        hits = [c for c in unit_cycles + header_cycles if any(in_folder(node, folder) for node in c)]
        print("check %s: %s" % (folder, "%d cycle(s)" % len(hits) if hits else "no cycle"))
        failed = failed or bool(hits)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
