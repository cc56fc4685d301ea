#!/usr/bin/env python3
"""Scans the #include "..." lines under backoffice/, common/, platform/ and till/: cycles between
units (x.h and x.cpp counted as one), cycles between files, and areas that include each other.
Run from the source root: python3 tools/scan_includes.py"""
import os, re, sys, collections
root = sys.argv[1] if len(sys.argv) > 1 else '.'
inc = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
files = {}
for top in ('backoffice', 'common', 'platform', 'till'):
    for d, _, fs in os.walk(os.path.join(root, top)):
        for f in fs:
            if f.endswith(('.h', '.cpp')):
                p = os.path.relpath(os.path.join(d, f), root)
                files[p] = []
for p in files:
    d = os.path.dirname(p)
    for line in open(os.path.join(root, p), encoding='utf-8', errors='replace'):
        m = inc.match(line)
        if not m: continue
        t = m.group(1)
        for cand in (os.path.normpath(os.path.join(d, t)), os.path.normpath(t)):
            if cand in files:
                files[p].append(cand); break
def unit(p): return os.path.splitext(p)[0]
# file graph on units (x.h + x.cpp = one unit), as well as raw headers
def area(p):
    parts = p.split('/')
    return '/'.join(parts[:2]) if parts[0] == 'backoffice' else parts[0]
g = collections.defaultdict(set)
for p, ts in files.items():
    for t in ts:
        if unit(t) != unit(p): g[unit(p)].add(unit(t))
# Tarjan SCC
idx = {}; low = {}; st = []; on = set(); sccs = []; c = [0]
sys.setrecursionlimit(100000)
def sc(v):
    idx[v] = low[v] = c[0]; c[0] += 1; st.append(v); on.add(v)
    for w in g.get(v, ()):
        if w not in idx: sc(w); low[v] = min(low[v], low[w])
        elif w in on: low[v] = min(low[v], idx[w])
    if low[v] == idx[v]:
        s = []
        while True:
            w = st.pop(); on.discard(w); s.append(w)
            if w == v: break
        if len(s) > 1: sccs.append(sorted(s))
for v in list(set(map(unit, files))):
    if v not in idx: sc(v)
print(f"units scanned: {len(set(map(unit, files)))}, include lines resolved: {sum(len(v) for v in files.values())}")
print(f"unit cycles (x.h/x.cpp counted as one unit): {len(sccs)}")
for s in sccs: print("  cycle:", ' <-> '.join(s))
ag = collections.defaultdict(lambda: collections.defaultdict(list))
for p, ts in files.items():
    for t in ts:
        a, b = area(p), area(t)
        if a != b: ag[a][b].append(f"{p} -> {t}")
pairs = []
for a in sorted(ag):
    for b in sorted(ag[a]):
        if a < b and ag.get(b, {}).get(a): pairs.append((a, b))
print(f"area pairs including each other: {len(pairs)}")
for a, b in pairs:
    print(f"  {a} <-> {b}")
    for e in ag[a][b]: print("     ", e)
    for e in ag[b][a]: print("     ", e)
for a, b in (('backoffice/purchasing', 'backoffice/sales'), ('backoffice/sales', 'backoffice/purchasing')):
    es = ag.get(a, {}).get(b, [])
    print(f"{a} includes {b}: {len(es)}")
    for e in es: print("     ", e)
print("area dependencies:")
for a in sorted(ag): print(f"  {a} -> {', '.join(sorted(b for b in ag[a] if ag[a][b]))}")
# file level: a file that reaches itself through #include lines
fg = {p: set(ts) - {p} for p, ts in files.items()}
seen = {}; cyc = []
def dfs(v, stack):
    seen[v] = 1; stack.append(v)
    for w in fg[v]:
        if seen.get(w) == 1: cyc.append(stack[stack.index(w):] + [w])
        elif w not in seen: dfs(w, stack)
    stack.pop(); seen[v] = 2
for v in files:
    if v not in seen: dfs(v, [])
print(f"file cycles (a file that includes itself through others): {len(cyc)}")
for c in cyc: print("  ", ' -> '.join(c))
