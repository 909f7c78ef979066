#!/usr/bin/env python3
"""Fails when an include crosses the project's layering: os/ must not include kits/, app/ or
backend/; kits/ must not include app/ or backend/; a library under app/ includes only headers of
libraries it links (directly or through others)."""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
library_call = re.compile(r'zv_library\(\s*(\w+)([^)]*)\)', re.S)


def sources(folder):
    for base, dirs, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith(('.h', '.cpp', '.in')):
                yield os.path.join(base, name)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return include.findall(f.read())


# Library of each app folder and its direct dependencies, from the folders' CMakeLists.txt.
libraries = {}   # library -> folder (relative)
deps = {}        # library -> set of libraries
for base, dirs, files in os.walk(os.path.join(root, 'app')):
    if 'CMakeLists.txt' not in files:
        continue
    with open(os.path.join(base, 'CMakeLists.txt'), encoding='utf-8') as f:
        text = f.read()
    for name, args in library_call.findall(text):
        words = re.findall(r'[\w-]+', args)
        libraries[name] = os.path.relpath(base, root)
        deps[name] = {w for w in words if w not in ('DEPS', 'PRIVATE_DEPS', 'EXCLUDE')}


def closure(name, seen=None):
    seen = set() if seen is None else seen
    for dep in deps.get(name, ()):
        if dep not in seen:
            seen.add(dep)
            closure(dep, seen)
    return seen


def owner(path):
    """The app library whose folder holds path (the deepest folder wins)."""
    best = None
    for name, folder in libraries.items():
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(libraries[best]):
                best = name
    return best


faults = []
for layer, forbidden in (('os', ('kits/', 'app/', 'backend/')), ('kits', ('app/', 'backend/'))):
    for path in sources(layer):
        for target in includes(path):
            if target.startswith(forbidden):
                faults.append(f'{os.path.relpath(path, root)}: includes {target}')

for path in sources('app'):
    rel = os.path.relpath(path, root)
    me = owner(rel)
    if me is None:
        continue
    reach = closure(me) | {me}
    for target in includes(path):
        if not target.startswith('app/'):
            continue
        other = owner(target)
        if other is not None and other not in reach:
            faults.append(f'{rel}: includes {target} of {other}, which {me} does not link')

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
