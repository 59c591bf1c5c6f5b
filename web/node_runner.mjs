#!/usr/bin/env node
// Runs the page's programs under node as if they were the native ones, so that the
// end-to-end cases drive them unchanged:
//   node_runner.mjs BUILD/PROGRAM [ARGUMENT...]
// PROGRAM is asc2grp or grpview; the module is BUILD/programs.wasm. The current folder is
// read into the host's in-memory folder before the run, and the files the run created or
// emptied are written back after it; standard input, output and error are this process's
// own, and the exit status is the program's.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import tty from "node:tty";

import {
  Folder, FolderFile, StandardError, StandardInput, StandardOutput, runProgram,
} from "./host.js";
import { bytesToName, nameToBytes } from "./names.js";

// A failure of node's own call as the negative Linux number the host speaks. One without a
// number is one no mapping knows: a general failure.
function failure(error) {
  const number = os.constants.errno[error.code];
  return -(number ?? 0x7fffffff);
}

function readFolder(at) {
  const folder = new Folder();
  for (const name of fs.readdirSync(at, { encoding: "buffer" })) {
    const full = Buffer.concat([at, Buffer.from("/"), name]);
    const status = fs.lstatSync(full);
    if (status.isDirectory()) {
      folder.entries.set(bytesToName(name), readFolder(full));
    } else if (status.isFile()) {
      folder.entries.set(bytesToName(name), FolderFile.ofBytes(fs.readFileSync(full)));
    }
  }
  return folder;
}

function writeBack(folder, at) {
  for (const [name, entry] of folder.entries) {
    const full = Buffer.concat([at, Buffer.from("/"), Buffer.from(nameToBytes(name))]);
    if (entry instanceof Folder) {
      writeBack(entry, full);
    } else if (entry.written) {
      fs.writeFileSync(full, entry.bytes());
    }
  }
}

// Blocking reads and writes on the standard streams, retried where the stream would wait.
function retrying(call) {
  for (;;) {
    try {
      return call();
    } catch (error) {
      if (error.code === "EAGAIN" || error.code === "EINTR") continue;
      return failure(error);
    }
  }
}

// The arguments as bytes: node reads its command line as UTF-8, which a file name need not
// be; Linux keeps the bytes themselves.
function argumentBytes(count) {
  if (count === 0) return [];
  try {
    const all = fs.readFileSync("/proc/self/cmdline");
    const parts = [];
    let start = 0;
    for (let i = 0; i < all.length; ++i) {
      if (all[i] === 0) {
        parts.push(new Uint8Array(all.subarray(start, i)));
        start = i + 1;
      }
    }
    return parts.slice(parts.length - count);
  } catch (error) {
    return process.argv.slice(process.argv.length - count);
  }
}

const target = process.argv[2];
if (!target) {
  process.stderr.write("usage: node_runner.mjs BUILD/PROGRAM [ARGUMENT...]\n");
  process.exit(2);
}
const args = argumentBytes(process.argv.length - 3);
const wasm = new WebAssembly.Module(
  fs.readFileSync(path.join(path.dirname(target), "programs.wasm")));
const here = Buffer.from(process.cwd());
const folder = readFolder(here);
const descriptor = { [StandardInput]: 0, [StandardOutput]: 1, [StandardError]: 2 };
let inputMayWait = true;
try {
  inputMayWait = !fs.fstatSync(0).isFile();
} catch (error) {
  inputMayWait = true;
}
const status = runProgram(wasm, path.basename(target), args, folder, {
  readInput: (into) => retrying(() => fs.readSync(0, into, 0, into.length, null)),
  write: (stream, bytes) => retrying(() => fs.writeSync(descriptor[stream], bytes)),
  isTerminal: (stream) => descriptor[stream] !== undefined && tty.isatty(descriptor[stream]),
  inputMayWait,
  now: () => performance.now(),
});
writeBack(folder, here);
process.exit(status);
