#!/usr/bin/env python3
"""The Qt layer's includes: each folder sees only the folders below it, and no files include each other in a circle.

Usage: include_graph.py SRC_GUI_DIR. Prints every wrong arrow and every circle; exits non-zero when there is one."""
import pathlib
import re
import sys

# What each folder may include from the others; documents and printing stand apart from the window.
ALLOWED = {
    "views": set(),
    "access": {"views"},
    "pages": {"views", "documents", "printing"},
    "shell": {"views", "access", "pages"},
    "documents": set(),
    "printing": set(),
}

root = pathlib.Path(sys.argv[1])
folder_of = {}  # component (file stem) -> folder
includes = {}   # component -> components it includes
for path in sorted(root.glob("*/*.[hc]*")):
    folder_of[path.stem] = path.parent.name
for path in sorted(root.glob("*/*.[hc]*")):
    for name in re.findall(r'#include "([^"]+)\.h"', path.read_text(encoding="utf-8")):
        if name in folder_of and name != path.stem:
            includes.setdefault(path.stem, set()).add(name)

problems = []
for component, used in sorted(includes.items()):
    for other in sorted(used):
        src, dst = folder_of[component], folder_of[other]
        if src != dst and dst not in ALLOWED[src]:
            problems.append(f"{src}/{component} includes {dst}/{other}: {src} may not see {dst}")

# Circles: a depth-first walk that meets a component still on its path.
state = {}
def walk(component, path):
    state[component] = "open"
    for other in sorted(includes.get(component, ())):
        if state.get(other) == "open":
            problems.append("circle: " + " -> ".join(path[path.index(other):] + [other]))
        elif other not in state:
            walk(other, path + [other])
    state[component] = "done"

for component in sorted(folder_of):
    if component not in state:
        walk(component, [component])

for p in problems:
    print(p)
print(f"{len(folder_of)} files' components, {sum(len(v) for v in includes.values())} includes, {len(problems)} problems")
sys.exit(1 if problems else 0)
