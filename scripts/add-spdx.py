#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the licence's SPDX line at the top of every source, script and build file.

    python3 scripts/add-spdx.py           # add the line where it is missing
    python3 scripts/add-spdx.py --check   # list the files that lack it; fails if there is one

Each file gets the line in its own comment syntax, after a first line that must stay first (a
shebang, an XML declaration, an HTML doctype). A file that has the line already is left as it
is, so running it again changes nothing. The files are those git knows of and does not ignore;
data, golden files, documents and pictures are skipped, and a kind of file the script has no
rule for is reported rather than passed over, so that a new kind gets a rule.
"""
import fnmatch
import subprocess
import sys
from pathlib import Path

TAG = "SPDX-License-Identifier: MIT"

# Data the program or the tests read, documents, pictures and the licence itself: no line.
SKIPPED = [
    "*.md", "LICENSE", "*.gitignore", "*.gitattributes", "*.png", "*.jpg", "*.webp", "*.ico",
    "*.gz", "*.br", "*.wasm", "*.json", "*.jsonl", "*.webmanifest", "*.csv", "*.script", "*.dict", "*.txt",
    "*.args", "*.SCO",
    "fuzz/corpus/*", "*/golden/*", "tests/mutants/*",
    "debian/changelog", "debian/copyright", "debian/source/format", "debian/*.docs",
]
SLASHES = ("// " + TAG + "\n", [".cpp", ".h", ".cc", ".hpp", ".js", ".mjs", ".ts"])
STARS = ("/* " + TAG + " */\n", [".css"])
HASH = ("# " + TAG + "\n", [".cmake", ".sh", ".py", ".mk", ".toml", ".yml", ".yaml", ".cfg",
                            ".ini", ".conf", ".desktop", ".desktop.in", ".clang-format"])
MARKUP = ("<!-- " + TAG + " -->\n", [".html", ".xml", ".xml.in", ".svg"])
HASH_NAMES = ["CMakeLists.txt", "*/CMakeLists.txt", "Makefile", "*/Makefile", "debian/rules",
              "debian/control", ".ci/*"]
# A first line that must stay where it is.
KEPT_FIRST = ("#!", "<?xml", "<!DOCTYPE", "<!doctype")


def tracked_files(root):
    out = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=root, check=True, capture_output=True).stdout
    return sorted({name for name in out.decode().split("\0") if name})


def comment_for(name, first_line):
    if any(fnmatch.fnmatch(name, pattern) for pattern in HASH_NAMES):
        return HASH[0]
    for line, endings in (SLASHES, STARS, HASH, MARKUP):
        if any(name.endswith(ending) for ending in endings):
            return line
    if first_line.startswith("#!"):
        return HASH[0]
    return None


def skipped(name):
    if name == "CMakeLists.txt" or name.endswith("/CMakeLists.txt"):
        return False
    return any(fnmatch.fnmatch(name, pattern) for pattern in SKIPPED)


def with_tag(text, line):
    lines = text.splitlines(keepends=True)
    at = 1 if lines and lines[0].startswith(KEPT_FIRST) else 0
    if at == 1 and not lines[0].endswith("\n"):
        lines[0] += "\n"
    lines.insert(at, line)
    return "".join(lines)


def main(argv):
    check = "--check" in argv[1:]
    root = Path(__file__).resolve().parent.parent
    lacking, unknown = [], []
    for name in tracked_files(root):
        path = root / name
        if skipped(name) or not path.is_file() or path.is_symlink():
            continue
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue  # a binary file carries no comment
        if TAG in "".join(text.splitlines(keepends=True)[:3]):
            continue
        line = comment_for(name, text.split("\n", 1)[0])
        if line is None:
            unknown.append(name)
        elif check:
            lacking.append(name)
        else:
            path.write_text(with_tag(text, line), encoding="utf-8")
            print("added the SPDX line to " + name)
    for name in lacking:
        print(name + ": no '" + TAG + "' line at its top (python3 scripts/add-spdx.py adds it)",
              file=sys.stderr)
    for name in unknown:
        print(name + ": add-spdx.py has no rule for this kind of file: give it one in SKIPPED "
              "or a comment syntax", file=sys.stderr)
    return 1 if lacking or unknown else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
