#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The list of the page's functions that may wait, on a program small enough to read whole.

    python3 tests/web/asyncify_list_test.py

A function missing from the list is one the page cannot unwind at a wait: the page then breaks
on that path alone, so each way a call can reach a wait is checked here, with a call of the
same kind that reaches none beside it.
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts'))
import asyncify_list  # noqa: E402

# As wasm-dis writes it. The table holds sleepy (1), quiet (2) and quietToo (3); the data holds
# one vtable at 1032: slot 0 quiet, slot 4 sleepy, after its offset to the top and its type's
# information (both zero).
PROGRAM = r'''(module
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_none (func (param i32 i32)))
 (import "a" "a" (func $pageSleep (param f64)))
 (import "a" "b" (func $invoke_vi (param i32 i32)))
 (global $global$3 (mut i32) (i32.const 0))
 (elem (i32.const 1) $sleepy $quiet $quietToo)
 (data (i32.const 1024) "\00\00\00\00\00\00\00\00\02\00\00\00\01\00\00\00")
 (func $sleepy (param $0 i32)
  (call $pageSleep
   (f64.const 1)
  )
 )
 (func $quiet (param $0 i32)
  (nop)
 )
 (func $quietToo (param $0 i32)
  (nop)
 )
 (func $callsSleepy (param $0 i32)
  (call $sleepy
   (local.get $0)
  )
 )
 (func $invokesSleepy (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
 (func $invokesQuiet (param $0 i32)
  (call $invoke_vi
   (i32.const 2)
   (local.get $0)
  )
 )
 (func $invokesAPointer (param $0 i32) (param $1 i32)
  (call $invoke_vi
   (local.get $1)
   (local.get $0)
  )
 )
 (func $virtualSleepy (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load offset=4
    (i32.load
     (local.get $0)
    )
   )
  )
 )
 (func $virtualQuiet (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (i32.load
     (local.get $0)
    )
   )
  )
 )
 (func $virtualFromNoVtable (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load offset=40
    (i32.load
     (local.get $0)
    )
   )
  )
 )
 (func $callsAPointer (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $1)
  )
 )
 (func $std::trusted\28\29 (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $1)
  )
 )
 (func $callsTrusted (param $0 i32)
  (call $std::trusted\28\29
   (local.get $0)
   (local.get $0)
  )
 )
 (func $asyncify_stop_unwind
  (global.set $global$3
   (i32.const 0)
  )
 )
)
'''

SOURCE = 'EM_ASYNC_JS(void, pageSleep, (double millis), { await sleep(millis); });\n'


class AsyncifyList(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.wat = self.write('program.wat', PROGRAM)
        self.write('page_clock.cpp', SOURCE)

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

    def waiting(self):
        program = asyncify_list.Program(self.wat)
        found = asyncify_list.may_wait(program, ['std::trusted*'], self.folder.name)
        return {name[1:] for name in found}

    def test_follows_each_kind_of_call_to_a_wait_and_no_further(self):
        self.assertEqual(
            self.waiting(),
            {
                'sleepy',  # calls the import that waits
                'callsSleepy',  # a direct call
                'invokesSleepy',  # an invoke of the function its first argument names
                'invokesAPointer',  # an invoke of a pointer: any function of its type
                'virtualSleepy',  # the slot of the vtable it reads
                'virtualFromNoVtable',  # a slot no vtable fills: any function of its type
                'callsAPointer',  # any other indirect call: any function of its type
            })

    def test_the_check_fails_on_a_listed_function_left_alone_or_missing(self):
        only = self.write('only.txt', 'sleepy\n')
        instrumented = PROGRAM.replace('(f64.const 1)', '(f64.const 1)\n  )\n  (drop\n   (global.get $global$3)')
        asyncify_list.check(asyncify_list.Program(self.write('final.wat', instrumented)), only)
        for listed in ('sleepy\n', 'nowhere\n'):
            with self.assertRaises(SystemExit):
                asyncify_list.check(asyncify_list.Program(self.wat), self.write('only.txt', listed))


if __name__ == '__main__':
    unittest.main()
