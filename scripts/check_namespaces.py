#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every C++ file's namespace is its folder.

    python3 scripts/check_namespaces.py [FILE...]   # default: every .cpp and .h git knows of

A file in src/A/B/ declares its names in `piramelo::A::B`; a test in tests/A/B/ in the same
namespace as the code it tests (tests/support/ in `piramelo::test_support`), fuzz/ in
`piramelo::fuzz`, bench/ in `piramelo::bench`. Anonymous namespaces, namespace aliases and the
global scope (main, the fuzzers' entry points) are free, and so is a block that only
forward-declares classes of another folder's namespace (`namespace piramelo::files { class
FileCalls; }`). Exit code 1 when a file at the top level opens any other namespace.
"""
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TOP = "piramelo"
FOLDERS = ("src", "tests", "fuzz", "bench")
FORWARDS_ONLY = re.compile(r"^(\s*(class|struct)\s+[A-Za-z_]\w*\s*;)*\s*$")


def folder_namespace(path):
    """The namespace the file's folder gives it, or None when the folder gives none."""
    parts = Path(path).parts[:-1]
    if not parts or parts[0] not in FOLDERS:
        return None
    if parts[0] in ("fuzz", "bench"):
        return f"{TOP}::{parts[0]}"
    rest = list(parts[1:])
    if not rest:
        return None
    if parts[0] == "tests" and rest[0] == "support":
        rest[0] = "test_support"
    return "::".join([TOP] + rest)


def code_only(text):
    """The text with comments, strings, character literals and preprocessor lines blanked, so
    that only code is left (line numbers kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            out.append(c)
            i += 1
            line_start = True
            continue
        if line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            j = text.find(close, i + m.end())
            j = n if j < 0 else j + len(close)
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator: 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(" ")
            continue
        out.append(c)
        i += 1
    return "".join(out)


NAMESPACE = re.compile(r"\bnamespace\s+([A-Za-z_][\w:]*(?:\s*::\s*[A-Za-z_]\w*)*)\s*\{")


def top_level_namespaces(code):
    """(line, name, body) of every named namespace opened at the top level."""
    found = []
    depth = 0
    i = 0
    while i < len(code):
        c = code[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif depth == 0 and c == "n":
            m = NAMESPACE.match(code, i)
            if m and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
                start = m.end()
                level, j = 1, start
                while j < len(code) and level:
                    level += {"{": 1, "}": -1}.get(code[j], 0)
                    j += 1
                name = re.sub(r"\s+", "", m.group(1))
                found.append((code.count("\n", 0, i) + 1, name, code[start:j - 1]))
                i = j
                continue
        i += 1
    return found


def problems(path, text):
    expected = folder_namespace(path)
    for line, name, body in top_level_namespaces(code_only(text)):
        if name == expected:
            continue
        if name.startswith(TOP + "::") and FORWARDS_ONLY.match(body):
            continue
        want = f"`{expected}`" if expected else "no named namespace"
        yield f"{path}:{line}: namespace `{name}`; its folder gives {want}"


def tracked(paths):
    if paths:
        return paths
    out = subprocess.run(["git", "ls-files", "--", *[f"{d}/*.cpp" for d in FOLDERS],
                          *[f"{d}/*.h" for d in FOLDERS]],
                         cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return out.split()


def main(argv):
    bad = []
    for path in tracked(argv[1:]):
        text = (ROOT / path).read_text(encoding="utf-8")
        bad.extend(problems(path, text))
    for b in bad:
        print(b, file=sys.stderr)
    if bad:
        print(f"{len(bad)} namespace(s) not their folder's: a file's namespace is its folder "
              "(src/A/B -> piramelo::A::B)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
