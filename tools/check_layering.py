#!/usr/bin/env python3
"""Fails when the project's layering is crossed:
- os/ must not include kits/, app/ or backend/; kits/ must not include app/ or backend/;
- a library under app/ includes only headers of libraries it links (directly or through others);
- the data libraries link neither the shell nor the widgets and include no os/ui header;
- the install order in app/CMakeLists.txt is a topological order of the libraries' links;
- no app header keeps a static set.../install( hook slot: subsystems meet through the registry
  (app/core/ZVServices); the few statics that are not hook slots are named below."""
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
        libraries[name] = os.path.relpath(base, root)
        # The words under DEPS and PRIVATE_DEPS (EXCLUDE and SEPARATE name folders and files).
        deps[name], keyword = set(), None
        for word in re.findall(r'[\w./-]+', args):
            if word in ('DEPS', 'PRIVATE_DEPS', 'EXCLUDE', 'SEPARATE'):
                keyword = word
            elif keyword in ('DEPS', 'PRIVATE_DEPS'):
                deps[name].add(word)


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

# The data libraries: below the screens, reached by them, never reaching up.
DATA_LIBRARIES = ('zv_vehicles', 'zv_pricing', 'zv_inventory', 'zv_finder_model')
SCREEN_LIBRARIES = ('zv_shell', 'zv_widgets')
for name in DATA_LIBRARIES:
    if name not in libraries:
        continue
    for bad in sorted(closure(name) & set(SCREEN_LIBRARIES)):
        faults.append(f'{name} links {bad}: a data library links neither the shell nor the widgets')
    folder = libraries[name]
    for path in sources(folder):
        rel = os.path.relpath(path, root)
        if owner(rel) != name:
            continue
        for target in includes(path):
            if target.startswith('os/ui/'):
                faults.append(f'{rel}: includes {target}: a data library includes no os/ui header')

# The install order: every library's app links come from folders earlier in the list (or its own).
# zv_vehicles and zv_pricing hold the interleaved records of two subsystems and link each other.
MUTUAL = {frozenset(('zv_vehicles', 'zv_pricing'))}
with open(os.path.join(root, 'app', 'CMakeLists.txt'), encoding='utf-8') as f:
    listing = re.search(r'set\(zv_subsystems(.*?)\)', f.read(), re.S)
order = [entry.split(':')[0] for entry in listing.group(1).split()] if listing else []
position = {}
for index, folder in enumerate(order):
    for name, lib_folder in libraries.items():
        rel = os.path.relpath(lib_folder, 'app')
        # A library belongs to the deepest listed folder that holds it.
        if rel == folder or rel.startswith(folder + '/'):
            if name not in position or len(folder) > len(order[position[name]]):
                position[name] = index
for name, index in position.items():
    for dep in deps.get(name, ()):
        if dep in position and position[dep] > index and frozenset((name, dep)) not in MUTUAL:
            faults.append(f'app/CMakeLists.txt: {order[index]} is installed before {order[position[dep]]}, '
                          f'but {name} links {dep}')

# Hook slots: a static setter or install( in an app header holds a collaborator outside the
# registry. These statics are not hook slots.
ALLOWED_STATICS = {
    ('app/shell/ZVAppDelegate.h', 'setProcessArguments'),            # the process's arguments
    ('app/core/ZCNetworkConfiguration.h', 'setSharedConfiguration'),  # shared configuration
    ('app/core/ZCDownloadDelegate.h', 'setBaseUrl'),                  # a no-op kept for callers
    ('app/core/SMProtocolCrashWorkaround.h', 'install'),              # a registration helper
    ('app/widgets/scrolling/ZCScrollViewUtil.h', 'setScrollsToTopExclusiveRootView'),  # acts on the views given
}
hook = re.compile(r'^\s*static\s+void\s+(set[A-Z]\w*|install)\s*\(', re.M)
for path in sources('app'):
    if not path.endswith('.h'):
        continue
    rel = os.path.relpath(path, root)
    if rel.startswith('app/core/ZVServices'):
        continue
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    for name in hook.findall(text):
        if (rel, name) not in ALLOWED_STATICS:
            faults.append(f'{rel}: static {name}(...) is a hook slot: provide a service through app/core/ZVServices')

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
