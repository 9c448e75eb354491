#!/usr/bin/env python3
"""Plants each fault of tests/mutations.py, one at a time, in a copy of the tree and runs
the fast tests on it: every CTest test except the window, web and package tests and the
random-input runs, in the default build configuration. A fault in a file that only the
window host builds (platform/hosts/window/) runs the window tests too, which alone reach
it. A fault that no test catches survives. A fault whose old text is no longer in its file (the code has moved on) no
longer applies: it is reported as such, and never counted as caught; mend its entry.

Usage: tests/mutate.py [--work DIR] [--jobs N] [ID ...]
  ID ...       only these faults (default: every fault of the list)
  --work DIR   the copy and its build folder (default: $TMPDIR/projectile-mutate); kept
               between runs, so that later runs rebuild only what a fault touches
  --jobs N     build and test jobs (default and at most 6)
Exit: 0 every fault applied was caught, 1 a fault survived or did not build, 2 the
unchanged copy does not build or fails its tests.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from mutations import FAULTS  # noqa: E402

# Everything but the build folders and what git keeps for itself.
SKIPPED = {".git", "node_modules"}
FAST_TESTS_EXCLUDED = r"^(window|web|package)\.|^RandomInput\."
WINDOW_TESTS_EXCLUDED = r"^(web|package)\.|^RandomInput\."
WINDOW_HOST_ONLY = "platform/hosts/window/"
TEST_TIMEOUT_SECONDS = 300


def copy_tree(work):
    """Brings the copy up to date with the source tree. A changed file is written afresh, so
    that it is newer than what was built from it; unchanged files keep their times, so the
    build stays incremental."""
    tree = os.path.join(work, "tree")
    for folder, dirs, files in os.walk(SOURCE):
        rel = os.path.relpath(folder, SOURCE)
        dirs[:] = [d for d in dirs
                   if d not in SKIPPED and not (rel == "." and d.startswith("build"))]
        os.makedirs(os.path.join(tree, rel), exist_ok=True)
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(tree, rel, name)
            if not os.path.exists(dst) or not same_file(src, dst):
                shutil.copyfile(src, dst)
                shutil.copymode(src, dst)
    # Files the source no longer has leave the copy too (a glob would still build them).
    for folder, dirs, files in os.walk(tree):
        rel = os.path.relpath(folder, tree)
        if not os.path.isdir(os.path.join(SOURCE, rel)):
            shutil.rmtree(folder)
            dirs[:] = []
            continue
        for name in files:
            if not os.path.exists(os.path.join(SOURCE, rel, name)):
                os.remove(os.path.join(folder, name))
    return tree


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def run(command, log):
    with open(log, "w") as out:
        return subprocess.call(command, stdout=out, stderr=subprocess.STDOUT)


def needs_window_tests(fault):
    return any(path.startswith(WINDOW_HOST_ONLY) for path, _, _ in fault.replacements)


def build_and_test(tree, build, jobs, log, window=False):
    """'unbuilt', 'failed' (with the failing tests) or 'passed'; window adds the window
    tests to the fast ones."""
    if run(["cmake", "--build", build, "-j", str(jobs)], log) != 0:
        return "unbuilt", []
    ctest_log = log + ".ctest"
    excluded = WINDOW_TESTS_EXCLUDED if window else FAST_TESTS_EXCLUDED
    code = run(["ctest", "--test-dir", build, "-j", str(jobs), "-E", excluded,
                "--timeout", str(TEST_TIMEOUT_SECONDS), "--output-on-failure"], ctest_log)
    if code == 0:
        return "passed", []
    with open(ctest_log) as f:
        text = f.read()
    listed = text.split("The following tests FAILED:")[-1]
    return "failed", re.findall(r"^\s*\d+ - (\S+) \(", listed, re.MULTILINE)


def plant(tree, fault):
    """Applies every replacement of the fault; returns the original texts, or None (and
    changes nothing) when an old text is not found exactly once."""
    originals = {}
    for path, old, new in fault.replacements:
        full = os.path.join(tree, path)
        text = originals.get(path)
        if text is None:
            if not os.path.exists(full):
                return None
            with open(full) as f:
                text = f.read()
            originals[path] = text
    changed = dict(originals)
    for path, old, new in fault.replacements:
        if changed[path].count(old) != 1:
            return None
        changed[path] = changed[path].replace(old, new)
    for path, text in changed.items():
        with open(os.path.join(tree, path), "w") as f:
            f.write(text)
    return originals


def restore(tree, originals):
    for path, text in originals.items():
        with open(os.path.join(tree, path), "w") as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("ids", nargs="*")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(),
                                                       "projectile-mutate"))
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, 6))
    known = {fault.id for fault in FAULTS}
    unknown = [i for i in args.ids if i not in known]
    if unknown:
        sys.exit("mutate: no such fault: " + " ".join(unknown))
    faults = [f for f in FAULTS if not args.ids or f.id in args.ids]

    os.makedirs(args.work, exist_ok=True)
    tree = copy_tree(args.work)
    build = os.path.join(args.work, "build")
    logs = os.path.join(args.work, "logs")
    os.makedirs(logs, exist_ok=True)
    if run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
           os.path.join(logs, "configure.log")) != 0:
        sys.exit("mutate: the copy does not configure; see " + logs + "/configure.log")
    # The window tests must pass on the unchanged copy too when a fault is to be judged by
    # them (a machine without Xvfb skips them, and their faults then survive).
    window = any(needs_window_tests(f) for f in faults)
    outcome, failed = build_and_test(tree, build, jobs, os.path.join(logs, "unchanged.log"),
                                     window)
    if outcome != "passed":
        print("mutate: the unchanged copy " + ("does not build" if outcome == "unbuilt" else
              "fails " + " ".join(failed)) + "; see " + logs + "/unchanged.log*")
        sys.exit(2)

    caught, survived, gone, unbuilt = [], [], [], []
    started = time.time()
    for n, fault in enumerate(faults, 1):
        originals = plant(tree, fault)
        if originals is None:
            gone.append(fault)
            print(f"[{n}/{len(faults)}] {fault.id}: no longer applies", flush=True)
            continue
        try:
            outcome, failed = build_and_test(tree, build, jobs,
                                             os.path.join(logs, fault.id + ".log"),
                                             needs_window_tests(fault))
        finally:
            restore(tree, originals)
        if outcome == "failed":
            caught.append(fault)
            shown = " ".join(failed[:3]) + (" ..." if len(failed) > 3 else "")
            print(f"[{n}/{len(faults)}] {fault.id}: caught by {shown}", flush=True)
        elif outcome == "unbuilt":
            unbuilt.append(fault)
            print(f"[{n}/{len(faults)}] {fault.id}: does not build (mend the entry)", flush=True)
        else:
            survived.append(fault)
            print(f"[{n}/{len(faults)}] {fault.id}: SURVIVED", flush=True)
    # The copy left as it was, so that the next run starts from a clean build.
    run(["cmake", "--build", build, "-j", str(jobs)], os.path.join(logs, "restored.log"))

    print()
    for fault in survived:
        print(f"survived: {fault.id}: {fault.seen}")
    for fault in gone:
        print(f"no longer applies: {fault.id}: {fault.seen}")
    for fault in unbuilt:
        print(f"does not build: {fault.id}: {fault.seen}")
    print(f"mutate: {len(faults)} faults: {len(caught)} caught, {len(survived)} survived, "
          f"{len(gone)} no longer apply, {len(unbuilt)} do not build "
          f"({time.time() - started:.0f} s)")
    sys.exit(0 if not survived and not unbuilt else 1)


if __name__ == "__main__":
    main()
