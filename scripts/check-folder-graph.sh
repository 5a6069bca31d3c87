#!/usr/bin/env bash
# Fails when the folders under app/ include each other in a circle. A node is one folder (a file
# belongs to its own folder only, not to the folders above it); A -> B when a file in A includes
# a header in B. Folders in a circle can only be understood, built and tested together; a type
# that several folders need belongs below all of them. On failure each strongly connected
# component is printed with the include lines that join its folders.
#   check-folder-graph.sh ROOT
set -euo pipefail
root=${1:?usage: $0 ROOT}
[ -d "$root/app" ] || { echo "no app/ folder under $root" >&2; exit 2; }

exec python3 - "$root" <<'EOF'
import os, re, sys

root = sys.argv[1]
include = re.compile(r'^\s*#\s*include\s*["<](app/[^">]+)[">]')

# edges[a][b] = ["file:line: #include ...", ...]
edges = {}
nodes = set()
for folder, _, files in os.walk(os.path.join(root, "app")):
    here = os.path.relpath(folder, root)
    nodes.add(here)
    for name in sorted(files):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = include.match(line)
                if not m:
                    continue
                there = os.path.dirname(m.group(1))
                if there == here:
                    continue
                where = "%s:%d: %s" % (os.path.relpath(path, root), number, line.strip())
                edges.setdefault(here, {}).setdefault(there, []).append(where)
                nodes.add(there)

# Tarjan's strongly connected components, iteratively (deep folder chains must not hit the
# recursion limit).
index, low, on_stack, stack, components = {}, {}, set(), [], []
counter = 0
for start in sorted(nodes):
    if start in index:
        continue
    work = [(start, iter(sorted(edges.get(start, {}))))]
    index[start] = low[start] = counter; counter += 1
    stack.append(start); on_stack.add(start)
    while work:
        node, successors = work[-1]
        advanced = False
        for succ in successors:
            if succ not in index:
                index[succ] = low[succ] = counter; counter += 1
                stack.append(succ); on_stack.add(succ)
                work.append((succ, iter(sorted(edges.get(succ, {})))))
                advanced = True
                break
            if succ in on_stack:
                low[node] = min(low[node], index[succ])
        if advanced:
            continue
        work.pop()
        if work:
            parent = work[-1][0]
            low[parent] = min(low[parent], low[node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop(); on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

if not components:
    sys.exit(0)

components.sort(key=lambda c: (-len(c), c))
print("app/ folders that include each other in a circle: %d group(s)" % len(components), file=sys.stderr)
for number, component in enumerate(components, 1):
    members = set(component)
    print("\n[%d] %d folders: %s" % (number, len(component), " ".join(component)), file=sys.stderr)
    for a in component:
        for b in sorted(edges.get(a, {})):
            if b not in members:
                continue
            print("  %s -> %s" % (a, b), file=sys.stderr)
            for where in edges[a][b]:
                print("    " + where, file=sys.stderr)
sys.exit(1)
EOF
