#!/usr/bin/env python3
"""asyncify_check.py - ASYNCIFY instruments only the functions in the web build's list
(platform/hosts/web/asyncify_only.txt); this finds every function of the linked program that
can reach a sleep (web_sleep, web_wait_for_restart) and fails when one is not listed, or when
the list names a function the program does not have.

Calls are followed as the linked program makes them:
- a call inside a try block goes through JavaScript, by an invoke_* import whose first
  argument is the callee's index in the table: a constant index is a call of that function;
- any other call by pointer (call_indirect, or an invoke_* of an index computed at run time)
  is taken to reach every function of the table with its signature whose address is taken:
  whose index is written somewhere other than as an invoke_*'s constant callee. The objects
  and archives linked (the program's and the libraries') tell this by their relocations
  (llvm-objdump -r): a function whose index is relocated into data, or into code more often
  than the linked program's constant invoke_* callees name it, has its address taken. A
  name is counted over every object given, so objects given that were not linked, or two
  functions of one name, only make more functions count as taken.

Usage: asyncify_check.py PROJECTILE.WASM PROJECTILE.JS.SYMBOLS ASYNCIFY_ONLY.TXT OBJECT...
Exit: 0 the list covers them, 1 it does not (the missing names are printed), 2 bad input.
Needs wasm-dis (Debian's binaryen, which emscripten uses), llvm-objdump and llvm-cxxfilt."""
import collections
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


def new_function(name, imported, sig):
    # calls: wat names called directly; invoked: table indices that a constant invoke_*
    # calls; indirect: signatures called by pointer.
    return {"name": name, "import": imported, "sig": sig, "calls": set(), "invoked": [],
            "indirect": set()}


def invoke_signature(sig):
    """The signature of the table entry that an invoke_* import of signature sig calls: its
    own without the first parameter (the entry's index)."""
    params, _, results = sig.partition("_=>_")
    return signature(params.split("_")[1:], [] if results == "none" else results.split("_"))


def parse(wat, names):
    """Functions by wat name, the table's entries and the table's first index."""
    funcs = {}
    table = []
    table_base = 0
    imports = 0
    current = None
    invoke = None  # the invoke_* import whose call opened on the line before
    for line in wat.splitlines():
        if invoke is not None:
            m = re.match(r"\s*\(i32\.const (\d+)\)$", line)
            if m:
                current["invoked"].append(int(m.group(1)))
            else:
                current["indirect"].add(invoke_signature(funcs[invoke]["sig"]))
            invoke = None
        m = re.match(r" \(import \"[^\"]*\" \"[^\"]*\" \(func \$(\S+)(.*)\)\)$", line)
        if m:
            params = re.findall(r"\(param ([^)]*)\)", m.group(2))
            results = re.findall(r"\(result ([^)]*)\)", m.group(2))
            funcs["$" + m.group(1)] = new_function(
                names.get(imports, unescape(m.group(1))), True,
                signature(" ".join(params).split(), " ".join(results).split()))
            imports += 1
            continue
        m = re.match(r" \(func \$(\S+)(.*)", line)
        if m:
            index = imports + int(m.group(1)) if m.group(1).isdigit() else None
            params = re.findall(r"\(param \$\S+ ([^)]*)\)", m.group(2))
            results = re.findall(r"\(result ([^)]*)\)", m.group(2))
            current = new_function(
                names.get(index, "") if index is not None else unescape(m.group(1)), False,
                signature(params, " ".join(results).split()))
            funcs["$" + m.group(1)] = current
            continue
        m = re.match(r" \(elem \(i32\.const (\d+)\) (.*)\)$", line)
        if m:
            table_base = int(m.group(1))
            table += m.group(2).split()
            continue
        if current is None:
            continue
        for target in re.findall(r"\(call (\$[^\s)]+)", line):
            callee = funcs.get(target)
            if callee and callee["import"] and callee["name"].startswith("invoke_"):
                if line.rstrip().endswith("(call " + target):
                    invoke = target  # its first argument is on the next line
                else:
                    current["indirect"].add(invoke_signature(callee["sig"]))
            else:
                current["calls"].add(target)
        for sig in re.findall(r"\(call_indirect \(type \$(\S+)\)", line):
            current["indirect"].add(sig)
    return funcs, table, table_base


def relocations(objects):
    """{name: (into code, into data)}: how often each function's table index is relocated."""
    dump = subprocess.run(["llvm-objdump", "-r"] + objects, check=True, capture_output=True,
                          text=True).stdout
    counts = collections.Counter()
    section = None
    for line in dump.splitlines():
        m = re.match(r"RELOCATION RECORDS FOR \[(\w+)\]", line)
        if m:
            section = m.group(1)
            continue
        m = re.match(r"[0-9a-f]+ R_WASM_TABLE_INDEX_\w+\s+(\S+?)(\+\d+)?$", line)
        if m:
            counts[(m.group(1), section == "CODE")] += 1
    symbols = sorted({symbol for symbol, _ in counts})
    demangled = subprocess.run(["llvm-cxxfilt"], input="\n".join(symbols) + "\n", check=True,
                               capture_output=True, text=True).stdout.splitlines()
    by_name = {}
    for symbol, name in zip(symbols, demangled):
        code, data = by_name.get(name, (0, 0))
        by_name[name] = (code + counts[(symbol, True)], data + counts[(symbol, False)])
    return by_name


def address_taken(funcs, table, table_base, relocated):
    """The table's entries that a call by pointer can reach."""
    invoked = collections.Counter()
    for f in funcs.values():
        for index in f["invoked"]:
            invoked[funcs[table[index - table_base]]["name"]] += 1
    taken = set()
    for entry in table:
        name = funcs[entry]["name"]
        code, data = relocated.get(name, (0, 0))
        if data > 0 or code > invoked[name] or name not in relocated:
            taken.add(entry)
    return taken


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    wasm, symbols, listed_file = sys.argv[1:4]
    names = {}
    with open(symbols) as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            names[int(index)] = unescape(name)
    with open(listed_file) as f:
        listed = set(json.load(f))
    wat = subprocess.run(["wasm-dis", wasm], check=True, capture_output=True, text=True).stdout
    funcs, table, table_base = parse(wat, names)
    by_sig = {}
    for entry in address_taken(funcs, table, table_base, relocations(sys.argv[4:])):
        by_sig.setdefault(funcs[entry]["sig"], set()).add(entry)
    sleeping = {k for k, f in funcs.items() if f["import"] and f["name"] in SLEEPS}
    changed = True
    while changed:
        changed = False
        for k, f in funcs.items():
            if k in sleeping or f["import"]:
                continue
            targets = f["calls"] | {table[index - table_base] for index in f["invoked"]}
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
