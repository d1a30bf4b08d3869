// SPDX-License-Identifier: MIT
// Takes out of piramelo.js the members of emscripten's run-time objects (the file system, its
// kinds, the terminal, the paths, the system calls) that nothing in it or in the page names.
//
//     node trim_runtime.js PIRAMELO_JS PAGE_SCRIPT...
//
// emcc leaves these objects whole, and terser cannot tell which of their members are called; the
// program reaches them only by name (FS.open, SYSCALLS.getStreamFromFD...), so a member whose
// name appears nowhere else in piramelo.js, as a property read or a quoted string, nor after a
// dot in one of the page's scripts (which reach the file system through Module.FS), is never
// called. Taking one out can leave another unnamed, so it goes on until nothing more goes.
// Parsed by acorn, which comes with terser; the file is written whole through a rename.
'use strict';

const fs = require('fs');
const acorn = require('acorn');
const walk = require('acorn-walk');

const OBJECTS = ['FS', 'MEMFS', 'IDBFS', 'TTY', 'PATH', 'PATH_FS', 'SYSCALLS'];

function keyName(property) {
  return property.key.type === 'Identifier' ? property.key.name : String(property.key.value);
}

function runtimeObjects(ast) {
  const found = [];
  for (const node of ast.body) {
    if (node.type !== 'VariableDeclaration') continue;
    for (const d of node.declarations) {
      if (OBJECTS.includes(d.id.name) && d.init && d.init.type === 'ObjectExpression')
        found.push([d.id.name, d.init]);
    }
  }
  return found;
}

// Every name the program uses, leaving out the members' own keys.
function namesUsed(ast, ownKeys) {
  const used = new Set();
  walk.full(ast, (node) => {
    if (node.type === 'MemberExpression') {
      if (!node.computed) used.add(node.property.name);
    } else if (node.type === 'Property' && !ownKeys.has(node.key)) {
      used.add(keyName(node));
    } else if (node.type === 'Literal' && typeof node.value === 'string') {
      used.add(node.value);
    }
  });
  return used;
}

// One round: the text without the members that nothing names, and their names.
function trimOnce(text, pageNames) {
  const ast = acorn.parse(text, {ecmaVersion: 2022});
  const objects = runtimeObjects(ast);
  const ownKeys = new Set();
  for (const [, object] of objects) for (const p of object.properties) ownKeys.add(p.key);
  const used = namesUsed(ast, ownKeys);
  const cuts = [];
  const removed = [];
  for (const [name, object] of objects) {
    object.properties.forEach((p, i) => {
      const key = keyName(p);
      if (used.has(key) || pageNames.has(key)) return;
      const next = object.properties[i + 1];
      // From the member to the next one, its comma with it; the last keeps the comma before it.
      cuts.push(next ? [p.start, next.start] : [p.start, p.end]);
      removed.push(`${name}.${key}`);
    });
  }
  cuts.sort((a, b) => b[0] - a[0]);
  let out = text;
  for (const [start, end] of cuts) out = out.slice(0, start) + out.slice(end);
  return [out, removed];
}

function main() {
  const [script, ...pageScripts] = process.argv.slice(2);
  if (!script) {
    console.error('usage: trim_runtime.js PIRAMELO_JS PAGE_SCRIPT...');
    process.exit(2);
  }
  const pageNames = new Set();
  for (const page of pageScripts)
    for (const m of fs.readFileSync(page, 'utf8').matchAll(/\.\s*([A-Za-z_$][\w$]*)/g)) pageNames.add(m[1]);
  let text = fs.readFileSync(script, 'utf8');
  const removed = [];
  for (;;) {
    const [trimmed, gone] = trimOnce(text, pageNames);
    if (gone.length === 0) break;
    text = trimmed;
    removed.push(...gone);
  }
  const temporary = `${script}.trimming`;
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, script);
  console.log(`trim_runtime.js: ${removed.length} members taken out: ${removed.join(' ')}`);
}

main();
