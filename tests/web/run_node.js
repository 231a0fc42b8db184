#!/usr/bin/env node
// Runs the browser build's program under node as the Linux program runs, so
// that tests/same_bytes.sh compares the two: the regular files of the
// current directory go into the run's file system held in memory, this
// process's standard input, arguments and streams are the run's, and
// afterwards the directory holds what the run's file system holds.
//   run_node.js PFXSHIFT_JS [argument...]
'use strict';
const fs = require('fs');
const path = require('path');

const [program, ...args] = process.argv.slice(2);
const createRun = require(path.resolve(program));
const before = fs.readdirSync('.').filter((name) => fs.statSync(name).isFile());
const input = fs.readFileSync(0);
let read = 0;
const out = [];
const err = [];
let status = null;

const made = createRun({
  noInitialRun: true,
  stdin: () => (read < input.length ? input[read++] : null),
  // The runtime hands each byte over as a signed one.
  stdout: (byte) => out.push(byte & 255),
  stderr: (byte) => err.push(byte & 255),
  onExit: (code) => { status = code; },
  // Leaves the ending to this script, which has files to write.
  quit: (code, thrown) => { throw thrown; },
  preRun: [(run) => {
    for (const name of before) {
      run.FS.writeFile(name, fs.readFileSync(name));
    }
  }],
});
// Emscripten 3.1.6's factory gives the run with a promise of it in `ready`.
Promise.resolve(made.ready || made).then((run) => {
  run.callMain(args);
  const after = run.FS.readdir('.').filter(
      (name) => run.FS.isFile(run.FS.stat(name).mode));
  for (const name of before.filter((name) => !after.includes(name))) {
    fs.unlinkSync(name);
  }
  for (const name of after) {
    fs.writeFileSync(name, run.FS.readFile(name));
  }
  process.stdout.write(Buffer.from(out));
  process.stderr.write(Buffer.from(err));
  process.exitCode = status === null ? 70 : status;
});
