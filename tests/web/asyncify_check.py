#!/usr/bin/env python3
"""asyncify_check.py - ASYNCIFY instruments only the functions in the web build's list
(platform/hosts/web/asyncify_only.txt); this finds every function of the linked program that
can reach a sleep (web_sleep, web_wait_for_restart) and fails when one is not listed, or when
the list names a function the program does not have.

A call by pointer (call_indirect, or an invoke_* import, by which a call inside a try block
goes through JavaScript) is taken to reach every function of the table with its signature.

Usage: asyncify_check.py PROJECTILE.WASM PROJECTILE.JS.SYMBOLS ASYNCIFY_ONLY.TXT
Exit: 0 the list covers them, 1 it does not (the missing names are printed), 2 bad input.
Needs wasm-dis (Debian's binaryen, which emscripten uses)."""
import fnmatch
import json
import re
import subprocess
import sys

SLEEPS = {"web_sleep", "web_wait_for_restart"}


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def signature(params, results):
    return "_".join(params or ["none"]) + "_=>_" + "_".join(results or ["none"])


def parse(wat, names):
    """Functions by wat name: {name, sig, calls, indirect (signatures)}; the table's entries."""
    funcs = {}
    table = []
    imports = 0
    current = None
    for line in wat.splitlines():
        m = re.match(r" \(import \"[^\"]*\" \"[^\"]*\" \(func \$(\S+)(.*)\)\)$", line)
        if m:
            params = re.findall(r"\(param ([^)]*)\)", m.group(2))
            results = re.findall(r"\(result ([^)]*)\)", m.group(2))
            params = " ".join(params).split()
            funcs["$" + m.group(1)] = {"name": names.get(imports, unescape(m.group(1))), "import": True,
                                       "sig": signature(params, " ".join(results).split()),
                                       "calls": set(), "indirect": set()}
            imports += 1
            continue
        m = re.match(r" \(func \$(\S+)(.*)", line)
        if m:
            index = imports + int(m.group(1)) if m.group(1).isdigit() else None
            params = re.findall(r"\(param \$\S+ ([^)]*)\)", m.group(2))
            results = re.findall(r"\(result ([^)]*)\)", m.group(2))
            current = {"name": names.get(index, "") if index is not None else unescape(m.group(1)),
                       "import": False,
                       "sig": signature(params, " ".join(results).split()),
                       "calls": set(), "indirect": set()}
            funcs["$" + m.group(1)] = current
            continue
        m = re.match(r" \(elem \(i32\.const \d+\) (.*)\)$", line)
        if m:
            table += m.group(1).split()
            continue
        if current is None:
            continue
        for target in re.findall(r"\(call (\$[^\s)]+)", line):
            current["calls"].add(target)
        for sig in re.findall(r"\(call_indirect \(type \$(\S+)\)", line):
            current["indirect"].add(sig)
    return funcs, table


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    wasm, symbols, listed_file = sys.argv[1:]
    names = {}
    with open(symbols) as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            names[int(index)] = unescape(name)
    with open(listed_file) as f:
        listed = set(json.load(f))
    wat = subprocess.run(["wasm-dis", wasm], check=True, capture_output=True, text=True).stdout
    funcs, table = parse(wat, names)
    # An invoke_* import calls a table entry whose signature is its own without the first
    # parameter (the entry's index).
    for f in funcs.values():
        for target in list(f["calls"]):
            callee = funcs.get(target)
            if callee and callee["import"] and callee["name"].startswith("invoke_"):
                params, _, results = callee["sig"].partition("_=>_")
                rest = params.split("_")[1:]
                f["indirect"].add(signature(rest, [] if results == "none" else results.split("_")))
    by_sig = {}
    for entry in table:
        if entry in funcs:
            by_sig.setdefault(funcs[entry]["sig"], set()).add(entry)
    sleeping = {k for k, f in funcs.items() if f["import"] and f["name"] in SLEEPS}
    changed = True
    while changed:
        changed = False
        for k, f in funcs.items():
            if k in sleeping or f["import"]:
                continue
            targets = set(f["calls"])
            for sig in f["indirect"]:
                targets |= by_sig.get(sig, set())
            if targets & sleeping:
                sleeping.add(k)
                changed = True
    needed = {funcs[k]["name"] or k for k in sleeping if not funcs[k]["import"]}
    # A name with * stands for every name it matches, as in ASYNCIFY's own list (the
    # template functions of a library are listed so, one pattern for all of them).
    patterns = [fnmatch.translate(name) for name in listed if "*" in name]
    covered = {n for n in needed if n in listed or any(re.match(p, n) for p in patterns)}
    present = {f["name"] for f in funcs.values()}
    missing = sorted(needed - covered)
    unknown = sorted(n for n in listed if ("*" in n and not any(fnmatch.fnmatchcase(m, n) for m in present))
                     or ("*" not in n and n not in present))
    for name in missing:
        print(f"can reach a sleep and is not listed: {json.dumps(name)}")
    for name in unknown:
        print(f"listed and not in the program: {json.dumps(name)}")
    if not missing and not unknown:
        print(f"the list covers the {len(needed)} functions that can reach a sleep")
    return 1 if missing or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
