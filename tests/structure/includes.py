#!/usr/bin/env python3
"""Holds the include graph of src/ to the layers it is meant to have.

Usage: includes.py SOURCE_DIR [--print]

Every '#include "dir/file.h"' of a file in src/A must name a header that
exists in src/B where A may include B (the table below), and the table must
be free of cycles. Each folder's CMakeLists.txt must link, directly or
through the libraries it links, every library whose headers it includes.
With --print, the graph as it stands: each arrow with its count of includes.
"""

import collections
import os
import re
import sys

# What each folder of src/ may include besides itself ("" is src/main.cc).
# The TeX side (tex) and the measures of a picture (measure) are shared by
# zarn-check and zarn-fit, so that neither tool stands on the other's folder.
ALLOWED = {
    "textio": set(),
    "curve": set(),
    "tool": {"textio"},
    "picture": {"textio", "curve"},
    "dialogue": {"textio", "curve", "picture", "tool"},
    "datafile": {"textio", "curve", "tool"},
    "tex": {"textio", "curve", "picture"},
    "measure": {"tex", "textio", "curve", "picture", "dialogue"},
    "check": {"tex", "measure", "figure", "textio", "curve", "picture",
              "tool"},
    "figure": {"datafile", "tex", "textio"},
    "fit": {"tex", "measure", "figure", "datafile", "dialogue", "picture",
            "curve", "textio", "tool"},
    "": {"dialogue", "textio"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)"', re.M)
LINK = re.compile(r"target_link_libraries\((\w+)\s+(?:PUBLIC|PRIVATE)\s+([^)]*)\)")


def folder_of(src, path):
    rel = os.path.relpath(os.path.dirname(path), src)
    return "" if rel == "." else rel.split(os.sep)[0]


def read_includes(src):
    """(from, to) -> [file:line], for every include of another folder."""
    arrows = collections.defaultdict(list)
    missing = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cc")):
                continue
            path = os.path.join(root, name)
            text = open(path, encoding="utf-8").read()
            here = folder_of(src, path)
            for m in INCLUDE.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                where = "%s:%d" % (os.path.relpath(path, src), line)
                if not os.path.isfile(os.path.join(src, m.group(1), m.group(2))):
                    missing.append("%s includes %s/%s, which is not in src/"
                                   % (where, m.group(1), m.group(2)))
                elif m.group(1) != here:
                    arrows[(here, m.group(1))].append(where)
    return arrows, missing


def find_cycle(graph):
    """A folder on a cycle of the table, or None."""
    state = {}

    def visit(node):
        state[node] = 1
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 1 or (nxt not in state and visit(nxt)):
                return True
        state[node] = 2
        return False

    for node in graph:
        if node not in state and visit(node):
            return node
    return None


def read_links(src):
    """Library -> the libraries it links, from each folder's CMakeLists.txt."""
    links = collections.defaultdict(set)
    for name in os.listdir(src):
        cmake = os.path.join(src, name, "CMakeLists.txt")
        if os.path.isfile(cmake):
            for m in LINK.finditer(open(cmake, encoding="utf-8").read()):
                links[m.group(1)].update(m.group(2).split())
    return links


def reaches(links, start, goal):
    seen, todo = set(), [start]
    while todo:
        node = todo.pop()
        if node == goal:
            return True
        if node not in seen:
            seen.add(node)
            todo.extend(links.get(node, ()))
    return False


def main():
    src = os.path.join(sys.argv[1], "src")
    arrows, faults = read_includes(src)
    if find_cycle(ALLOWED):
        faults.append("the table of allowed includes has a cycle through %s"
                      % find_cycle(ALLOWED))
    links = read_links(src)
    for (here, there), where in sorted(arrows.items()):
        if here not in ALLOWED:
            faults.append("src/%s is not in the table of includes" % here)
        elif there not in ALLOWED[here]:
            faults.append("src/%s may not include src/%s: %s"
                          % (here or "main.cc", there, ", ".join(where)))
        elif here and not reaches(links, here, there):
            faults.append("src/%s includes src/%s but does not link %s: %s"
                          % (here, there, there, where[0]))
    if "--print" in sys.argv[2:]:
        for (here, there), where in sorted(arrows.items()):
            print("%s -> %s (%d)" % (here or "main.cc", there, len(where)))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
