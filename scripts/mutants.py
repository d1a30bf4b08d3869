#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Applies the mutations of tests/mutants/mutants.txt one at a time, rebuilds, runs the tests
and reports every mutant that the tests do not catch.

Each mutant replaces one exact text in one source file. The mutants are applied to a scratch
copy of the project (BUILD/tree, built in BUILD/build), never to the working tree, and the file
is put back after each mutant whatever happens (an error, Ctrl-C, a kill).
Exit code 0 when every mutant was caught, 1 when one survived, 2 when the list is wrong (a text
not found, or found more than once), a mutant does not build, or the unmutated tests fail.
"""
import argparse
import filecmp
import os
import re
import shutil
import signal
import subprocess
import sys
import time

PROJECT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = PROJECT  # the tree the mutants are applied to: the scratch copy once it is made


class Mutant:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.file = None
        self.original = None
        self.replacement = None


def unescape(text):
    return text.replace("\\n", "\n")


def read_list(path):
    mutants = []
    errors = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("== "):
                mutants.append(Mutant(line[3:].strip(), number))
                continue
            if not mutants:
                errors.append(f"{path}:{number}: a field before the first '== NAME'")
                continue
            key, sep, value = line.partition(": ")
            if not sep or key not in ("file", "from", "to"):
                errors.append(f"{path}:{number}: expected 'file: ', 'from: ' or 'to: '")
                continue
            m = mutants[-1]
            if key == "file":
                m.file = value
            elif key == "from":
                m.original = unescape(value)
            else:
                m.replacement = unescape(value)
    for m in mutants:
        if m.file is None or m.original is None or m.replacement is None:
            errors.append(f"{path}:{m.line}: '{m.name}' needs file, from and to")
    return mutants, errors


def check_texts(mutants):
    errors = []
    for m in mutants:
        path = os.path.join(ROOT, m.file)
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            errors.append(f"'{m.name}': cannot read {m.file}: {e.strerror}")
            continue
        count = text.count(m.original)
        if count != 1:
            where = "not found" if count == 0 else f"found {count} times"
            errors.append(f"'{m.name}': the text to change is {where} in {m.file}")
    return errors


def copy_tree(scratch):
    """Copies the project's files (tracked and new, not ignored) into the scratch tree, and
    removes what the project no longer has; files that have not changed keep their time, so
    the scratch build stays incremental."""
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=PROJECT,
                            check=True, capture_output=True).stdout.decode().split("\0")
    for name in filter(None, listed):
        source = os.path.join(PROJECT, name)
        target = os.path.join(scratch, name)
        if not os.path.isfile(source):
            continue
        if os.path.exists(target) and filecmp.cmp(source, target, shallow=False):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # A changed file takes the time of the copy, not its own: the scratch build may have
        # compiled since that time, and make would take its objects for newer.
        shutil.copyfile(source, target)
        shutil.copymode(source, target)
    # A file moved or deleted since the last run goes from the copy too, or the build's globs
    # would still compile it.
    kept = {os.path.normpath(name) for name in listed if name}
    for folder, _, names in os.walk(scratch):
        for name in names:
            relative = os.path.normpath(os.path.relpath(os.path.join(folder, name), scratch))
            if relative not in kept:
                os.remove(os.path.join(folder, name))


def run(command, log):
    """Runs a command in a process group of its own, so that an interruption stops the whole
    build or test run, not only its first process."""
    with open(log, "w", encoding="utf-8") as out:
        process = subprocess.Popen(command, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            return process.wait()
        except BaseException:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait()
            raise


def build(args, log):
    return run(["cmake", "--build", args.binary, "-j", str(args.jobs), "--target",
                "piramelo_tests"], log)


def run_tests(args, log):
    # A test that fails and then passes when run again is a flaky one, not a catch: a mutant
    # is caught only by a test that fails twice.
    return run(["ctest", "--test-dir", args.binary, "-j", str(args.jobs), "--stop-on-failure",
                "--repeat", "until-pass:2", "--timeout", str(args.timeout),
                "--output-on-failure"], log)


def first_failure(log):
    """The name of the first test that failed for good, from ctest's output: its closing list
    names only the tests that failed on every try, not a flaky one that passed when run again."""
    listed = re.compile(r"^\s*\d+ - (\S+) \((\w+)\)")
    failed_once = re.compile(r"Test\s+#\d+: (\S+) \.*\s*\*\*\*(\w+)")
    in_list = False
    first_seen = None
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("The following tests FAILED:"):
                in_list = True
                continue
            match = listed.search(line) if in_list else failed_once.search(line)
            if match and in_list:
                return f"{match.group(1)} ({match.group(2).lower()})"
            if match and first_seen is None:
                first_seen = f"{match.group(1)} ({match.group(2).lower()})"
    return first_seen or "a failing test"


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


def try_mutant(args, m, logs):
    path = os.path.join(ROOT, m.file)
    with open(path, encoding="utf-8") as f:
        original = f.read()
    try:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original.replace(m.original, m.replacement, 1))
        if build(args, os.path.join(logs, "build.log")) != 0:
            return "does not build"
        if run_tests(args, os.path.join(logs, "test.log")) == 0:
            return "survived"
        return "caught by " + first_failure(os.path.join(logs, "test.log"))
    finally:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)


def main():
    global ROOT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-mutants")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--list", default=os.path.join(PROJECT, "tests", "mutants", "mutants.txt"))
    parser.add_argument("--timeout", type=int, default=120, help="seconds a test may take")
    parser.add_argument("--only", help="run only the mutants whose name holds this text")
    args = parser.parse_args()
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, on_signal)

    mutants, errors = read_list(args.list)
    errors += check_texts(mutants)
    if errors:
        print("mutants: the list is wrong:\n  " + "\n  ".join(errors))
        return 2
    if args.only:
        mutants = [m for m in mutants if args.only in m.name]
    work = os.path.abspath(os.path.join(PROJECT, args.build))
    ROOT = os.path.join(work, "tree")
    args.binary = os.path.join(work, "build")
    logs = os.path.join(work, "logs")
    copy_tree(ROOT)
    if not os.path.exists(os.path.join(args.binary, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", args.binary, "-DCMAKE_BUILD_TYPE=Release",
                        "-DPIRAMELO_WERROR=ON", "-DPIRAMELO_BENCH=OFF"], check=True,
                       stdout=subprocess.DEVNULL)
    os.makedirs(logs, exist_ok=True)

    print(f"mutants: building and testing the unchanged sources in {work}", flush=True)
    try:
        if build(args, os.path.join(logs, "build.log")) != 0:
            print(f"mutants: the unchanged sources do not build; see {logs}/build.log")
            return 2
        if run_tests(args, os.path.join(logs, "test.log")) != 0:
            print(f"mutants: the unchanged tests fail; see {logs}/test.log")
            return 2
    except Interrupted as e:
        print(f"mutants: stopped by {e}")
        return 2

    survivors = []
    broken = []
    started = time.time()
    try:
        for i, m in enumerate(mutants, 1):
            t0 = time.time()
            outcome = try_mutant(args, m, logs)
            print(f"[{i}/{len(mutants)}] {m.name} ({m.file}): {outcome} "
                  f"({time.time() - t0:.0f} s)", flush=True)
            if outcome == "survived":
                survivors.append(m)
            elif outcome == "does not build":
                broken.append(m)
    except Interrupted as e:
        print(f"mutants: stopped by {e}; the sources are as they were")
        return 2
    finally:
        # Leave the build as the sources are.
        build(args, os.path.join(logs, "build.log"))

    caught = len(mutants) - len(survivors) - len(broken)
    print(f"mutants: {len(mutants)} mutants, {caught} caught, {len(survivors)} survived, "
          f"{len(broken)} did not build, in {time.time() - started:.0f} s")
    for m in survivors:
        print(f"  SURVIVED: {m.name} ({m.file}, line {m.line} of the list)")
    for m in broken:
        print(f"  DOES NOT BUILD: {m.name} ({m.file}, line {m.line} of the list)")
    if broken:
        return 2
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
