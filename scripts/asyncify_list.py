#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Which functions of the page's program may be on the stack when the page sleeps.

    asyncify_list.py list UNWAITED.wat --never-waits LIST --sources DIR -o ONLY
    asyncify_list.py check FINAL.wat --only ONLY

The game waits deep inside its own loops, and ASYNCIFY instruments every function that may be
on the stack at a wait, so that the page can unwind it to the browser and wind it back. Left to
itself, emscripten takes every call that may throw (each goes through the page's JavaScript, an
invoke_ import) as one that may wait, and instruments some 500 functions, most of them never
near a wait. This reads the program as linked without ASYNCIFY (wasm-dis's text, with names:
the same code ASYNCIFY is given in the second link) and follows its calls instead, up to the
imports that wait (the EM_ASYNC_JS functions of DIR's sources and emscripten's own):
- a direct call;
- an invoke_ of a known function (its first argument, a constant index in the table);
- a virtual call (a slot read from a pointer read from the object) to any function of its type
  that some vtable-like place in the data holds in that slot: every place that follows an offset
  to the top and a type's information, or that the code or the data points at;
- any other indirect call, or a slot no such place fills, to any function of its type in the
  table.
The functions named in LIST (library code that never calls the game back) are taken never to
wait. `list` writes the names of those that may wait, for -sASYNCIFY_ONLY; `check` reads the
program as ASYNCIFY made it and fails when a name of the list is no function of it, or one was
left as it was.
"""
import argparse
import collections
import glob
import os
import re
import sys

# The imports emscripten 3.1.6 itself takes as ones that wait (its ASYNCIFY_IMPORTS), as the
# names section calls them.
EMSCRIPTEN_WAITS = {
    'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data', 'emscripten_idb_load',
    'emscripten_idb_store', 'emscripten_idb_delete', 'emscripten_idb_exists',
    'emscripten_idb_load_blob', 'emscripten_idb_store_blob', 'SDL_Delay',
    'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap', 'fd_sync',
    '__wasi_fd_sync', '_emval_await', '_dlopen_js'
}
INVOKE = re.compile(r'^\$(?:legalfunc\$|legalimport\$)?invoke_([a-z]+)$')
LETTERS = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params, results = [], []
    for m in re.finditer(r'\(param(?: \$\S+)?((?: [a-z0-9]+)*)\)|\(result((?: [a-z0-9]+)*)\)', text):
        if m.group(1) is not None:
            params += m.group(1).split()
        else:
            results += m.group(2).split()
    return tuple(params), tuple(results)


def invoked_signature(letters):
    """invoke_vij calls a function taking (i32, i64) and giving nothing."""
    params = tuple(t for letter in letters[1:] for t in LETTERS[letter])
    return params, LETTERS[letters[0]]


def tree(lines):
    """The body of a function as nested lists of words, from wasm-dis's one node a line."""
    root = []
    stack = [root]
    for line in lines:
        for token in re.findall(r'\(|\)|[^\s()]+', line):
            if token == '(':
                node = []
                stack[-1].append(node)
                stack.append(node)
            elif token == ')':
                stack.pop()
            else:
                stack[-1].append(token)
    return root


def data_image(text):
    """The program's data, address by address: the vtables are read from it."""
    image = {}
    for m in re.finditer(r'^ \(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)$', text, re.M):
        at = int(m.group(1))
        raw = bytearray()
        body = m.group(2)
        i = 0
        while i < len(body):
            c = body[i]
            if c == '\\':
                nxt = body[i + 1]
                simple = {'t': 9, 'n': 10, 'r': 13, '"': 34, "'": 39, '\\': 92}
                if nxt in simple:
                    raw.append(simple[nxt])
                    i += 2
                else:
                    raw.append(int(body[i + 1:i + 3], 16))
                    i += 3
            else:
                raw += c.encode('utf-8')
                i += 1
        image[at] = bytes(raw)
    return image


class Program:
    def __init__(self, path):
        with open(path, encoding='utf-8') as f:
            text = f.read()
        lines = text.split('\n')
        self.imports = {}
        self.types = {}
        self.signatures = {}
        self.bodies = {}
        self.order = []
        self.table = []
        self.constants = set()
        current = None
        for line in lines:
            if line.startswith(' (type '):
                m = re.match(r' \(type (\$\S+) \(func(.*)\)\)$', line)
                self.types[m.group(1)] = signature(m.group(2))
            elif line.startswith(' (import '):
                m = re.search(r'\(func (\$\S+)(.*)\)\)$', line)
                if m:
                    self.imports[m.group(1)] = signature(m.group(2))
            elif line.startswith(' (func '):
                m = re.match(r' \(func (\$\S+)(.*)$', line)
                current = m.group(1)
                self.signatures[current] = signature(m.group(2))
                self.bodies[current] = []
                self.order.append(current)
            elif line.startswith(' ('):
                current = None
                if line.startswith(' (elem '):
                    m = re.match(r' \(elem (?:\$\S+ )?\(i32\.const (\d+)\)(.*)\)$', line)
                    first = int(m.group(1))
                    names = m.group(2).split()
                    self.table = [None] * first + names
            elif line.startswith(')'):
                current = None
            elif current:
                self.bodies[current].append(line)
        self.data = data_image(text)
        self.words = {}
        for at, raw in self.data.items():
            for offset in range(-at % 4, len(raw) - 3, 4):
                self.words[at + offset] = int.from_bytes(raw[offset:offset + 4], 'little')
        self.low = min(self.data) if self.data else 0
        self.high = max(at + len(raw) for at, raw in self.data.items()) if self.data else 0

    def word(self, at):
        return self.words.get(at, 0)

    def in_data(self, value):
        return self.low <= value < self.high and value % 4 == 0


def walk(node, visit):
    visit(node)
    for child in node:
        if isinstance(child, list):
            walk(child, visit)


def slot_of(target):
    """K for a target read as (i32.load offset=K (i32.load ...)): a virtual call's slot."""
    if not target or target[0] != 'i32.load':
        return None
    offset = 0
    rest = target[1:]
    while rest and isinstance(rest[0], str):
        if rest[0].startswith('offset='):
            offset = int(rest[0][7:])
        rest = rest[1:]
    if len(rest) != 1 or not isinstance(rest[0], list) or rest[0][0] != 'i32.load':
        return None
    return offset


class Calls:
    """Each function's calls, resolved as far as the program says."""

    def __init__(self, program):
        self.program = program
        self.direct = collections.defaultdict(set)
        self.by_type = collections.defaultdict(list)  # (signature, slot or None)
        pointers = set()

        def constants(node):
            if node and node[0] in ('i32.const', 'i64.const') and len(node) > 1:
                value = int(node[1]) & 0xFFFFFFFFFFFFFFFF
                for part in (value & 0xFFFFFFFF, value >> 32):
                    if program.in_data(part):
                        pointers.add(part)

        for name, lines in program.bodies.items():
            body = tree(lines)
            walk(body, lambda node, name=name: (constants(node), self.note(name, node)))
        for value in program.words.values():
            if program.in_data(value):
                pointers.add(value)
        # Every slot of every place a vtable may start: a superset of the vtables. A vtable's
        # address points past its offset to the top (zero or negative) and its type's
        # information (an address or zero), at its first function; it holds nothing but
        # functions up to the slot read.
        self.slots = collections.defaultdict(set)
        size = len(program.table)
        for pointer in range(program.low + 8, program.high, 4):
            top = program.word(pointer - 8)
            info = program.word(pointer - 4)
            looks_like_vtable = (top == 0 or top >= 0x80000000) and (info == 0 or program.in_data(info))
            if not looks_like_vtable and pointer not in pointers:
                continue
            for slot in range(0, 4 * 256, 4):
                index = program.word(pointer + slot)
                if not (0 < index < size and program.table[index]):
                    break
                self.slots[slot].add(program.table[index])
        self.table_by_signature = collections.defaultdict(set)
        for name in program.table:
            if name and name in program.signatures:
                self.table_by_signature[program.signatures[name]].add(name)

    def note(self, caller, node):
        if not node or not isinstance(node[0], str):
            return
        if node[0] == 'call':
            callee = node[1]
            invoke = INVOKE.match(callee)
            if not invoke:
                self.direct[caller].add(callee)
                return
            # An invoke waits when the function it calls waits: the invoke itself is no reason.
            first = node[2] if len(node) > 2 and isinstance(node[2], list) else None
            wanted = invoked_signature(invoke.group(1))
            if first and first[0] == 'i32.const':
                index = int(first[1])
                target = self.program.table[index] if 0 <= index < len(self.program.table) else None
                if target:
                    self.direct[caller].add(target)
                return
            self.by_type[caller].append((wanted, slot_of(first)))
        elif node[0] == 'call_indirect':
            type_name = next((w[1] for w in node if isinstance(w, list) and w[0] == 'type'), None)
            operands = [w for w in node[1:] if isinstance(w, list) and w[0] != 'type']
            wanted = self.program.types.get(type_name)
            self.by_type[caller].append((wanted, slot_of(operands[-1]) if operands else None))

    def callees(self, caller):
        found = set(self.direct[caller])
        for wanted, slot in self.by_type[caller]:
            if wanted is None:
                found.add('*')
                continue
            candidates = self.table_by_signature[wanted]
            # A slot that no vtable-like place holds a function of the type for is read from
            # somewhere else (a table made as the program runs): any function of the type.
            if slot is not None and candidates & self.slots[slot]:
                candidates = candidates & self.slots[slot]
            found |= candidates
        return found


def waiting_imports(sources):
    names = set(EMSCRIPTEN_WAITS)
    for path in glob.glob(os.path.join(sources, '*.cpp')):
        with open(path, encoding='utf-8') as f:
            names |= set(re.findall(r'EM_ASYNC_JS\(\s*[^,]+,\s*(\w+)\s*,', f.read()))
    return {'$' + name for name in names}


def matcher(pattern):
    """A name pattern as emcc and binaryen read it: '*' stands for anything, nothing else does."""
    return re.compile('.*'.join(re.escape(part) for part in pattern.split('*')) + '$', re.S)


def read_never_waits(path):
    with open(path, encoding='utf-8') as f:
        return [line.strip() for line in f if line.strip() and not line.startswith('#')]


def may_wait(program, never_waits, sources):
    calls = Calls(program)
    waits = waiting_imports(sources) & set(program.imports)
    patterns = [matcher(p) for p in never_waits]
    trusted = {name for name in program.order
               if any(p.match(unescape(name[1:])) for p in patterns)}
    callers = collections.defaultdict(set)
    for name in program.order:
        for callee in calls.callees(name):
            callers[callee].add(name)
    found = set()
    queue = list(waits) + ['*']
    while queue:
        callee = queue.pop()
        for caller in callers[callee]:
            if caller not in found and caller not in trusted:
                found.add(caller)
                queue.append(caller)
    return [name for name in program.order if name in found]


def listed_name(name):
    # emcc reads '.', '#' and '?' in a list as ' ', '&' and ','; a name holding one is matched
    # by a wildcard in its place.
    return re.sub(r'[.#?]', '*', unescape(name[1:]))


def asyncify_state(program):
    """The global that ASYNCIFY's stop_unwind clears: every instrumented function reads it."""
    body = ' '.join(program.bodies.get('$asyncify_stop_unwind', []))
    m = re.search(r'global\.set (\$\S+)', body)
    if not m:
        sys.exit('asyncify_list.py: no asyncify_stop_unwind: the program was not built with ASYNCIFY')
    return m.group(1)


# The table's callers that emcc adds for ASYNCIFY's own use after the first link: an invoke_ may
# reach a function that waits through them, and they are there only if the program needs them.
TABLE_CALLERS = ['dynCall_*', 'legalstub$dynCall_*']


def write_list(found, path):
    with open(path + '.tmp', 'w', encoding='utf-8') as out:
        for name in TABLE_CALLERS + [listed_name(name) for name in found]:
            out.write(name + '\n')
    os.replace(path + '.tmp', path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('command', choices=['list', 'check'])
    parser.add_argument('wat')
    parser.add_argument('--never-waits', help='list: the library code taken never to wait')
    parser.add_argument('--sources', help='list: the folder whose EM_ASYNC_JS functions wait')
    parser.add_argument('-o', '--output', help='list: where the names go')
    parser.add_argument('--only', help='check: the list the program was linked with')
    args = parser.parse_args()
    program = Program(args.wat)
    if args.command == 'check':
        check(program, args.only)
        return
    found = may_wait(program, read_never_waits(args.never_waits), args.sources)
    write_list(found, args.output)
    print(f'asyncify_list.py: {len(found)} of {len(program.order)} functions may wait')


def check(program, only):
    """Each name of the list is a function of the program, and ASYNCIFY instrumented it."""
    state = asyncify_state(program)
    reads = re.compile(r'global\.get ' + re.escape(state) + r'(?![^\s)])')
    instrumented = {name for name in program.order
                    if any(reads.search(line) for line in program.bodies[name])}
    names = [(name, unescape(name[1:])) for name in program.order]
    with open(only, encoding='utf-8') as f:
        listed = [line.rstrip('\n') for line in f if line.strip()]
    faults = []
    for pattern in listed:
        matched = [name for name, shown in names if matcher(pattern).match(shown)]
        if not matched and pattern not in TABLE_CALLERS:
            faults.append(f'no function of the program is named {pattern}')
        faults += [f'may wait but was not instrumented: {unescape(name[1:])}'
                   for name in matched if name not in instrumented]
    for fault in faults:
        print(f'asyncify_list.py: {fault}', file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f'asyncify_list.py: all {len(instrumented)} functions that may wait are instrumented')


if __name__ == '__main__':
    main()
