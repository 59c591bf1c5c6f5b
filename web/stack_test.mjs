// How deep the programs' stack goes: the module's stack is painted before a run and
// looked at after it, for the runs whose frames go deepest. The stack the build sets
// aside must hold the deepest of them with room to spare, so that a change that needs
// more shows here, not as memory overwritten in a person's page.
import assert from "node:assert/strict";
import fs from "node:fs";
import { after, it } from "node:test";

import { Folder, FolderFile, StandardError, StandardOutput, runProgram } from "./host.js";

const wasm = new WebAssembly.Module(fs.readFileSync(process.env.ASC2GRP_WASM));
const stackSize = Number(process.env.ASC2GRP_STACK_SIZE);
const Paint = 0xa5;
const encoder = new TextEncoder();
const deepest = new Map();  // what was run -> the bytes of stack it used

function line(n) {
  const name = `Name ${n}`.padEnd(30, " ");
  return `${name}${String(n).padStart(8, "0")}   more text\r\n`;
}

function run(what, program, args, folder, input = "") {
  let unread = encoder.encode(input);
  let used = 0;
  const status = runProgram(wasm, program, args, folder, {
    readInput(into) {
      const count = Math.min(into.length, unread.length);
      into.set(unread.subarray(0, count));
      unread = unread.subarray(count);
      return count;
    },
    write: (stream, bytes) => bytes.length,
    isTerminal: (stream) => stream === StandardOutput || stream === StandardError,
    inputMayWait: false,
    now: () => 0,
    watchStack(exports) {
      // The stack grows down from where its pointer stands at the start.
      const top = exports.stackSave();
      const bottom = top - stackSize;
      assert.ok(bottom >= 0, "the stack lies inside the module's memory");
      new Uint8Array(exports.memory.buffer, bottom, stackSize).fill(Paint);
      return () => {
        const stack = new Uint8Array(exports.memory.buffer, bottom, stackSize);
        const untouched = stack.findIndex((byte) => byte !== Paint);
        used = untouched < 0 ? 0 : stackSize - untouched;
      };
    },
  });
  deepest.set(what, used);
  return status;
}

it("holds the deepest runs of both programs with a quarter to spare", () => {
  const folder = new Folder();
  const lines = Array.from({ length: 99_000 }, (_, n) => line(n)).join("") + "\x1a";
  folder.entries.set("list.txt", FolderFile.ofBytes(encoder.encode(lines)));
  assert.equal(run("a 99,000-line list", "asc2grp", [], folder, "list.txt\r\nab\r\n"), 0);
  // A run that ends in a report: the report's frames stand on the conversion's.
  assert.equal(run("a group file that is the list", "asc2grp", [], folder,
    "AB0.GRP\r\nab\r\n"), 1);
  assert.equal(run("grpview's table", "grpview", ["AB0.GRP", "AB999.GRP", "list.txt"], folder),
    1);
  assert.equal(run("grpview --json", "grpview", ["--json", "AB0.GRP", "list.txt"], folder), 1);
  assert.equal(run("grpview --list", "grpview", ["--list", "AB0.GRP"], folder), 0);
  for (const [what, used] of deepest) {
    assert.ok(used > 0, `${what}: the run used the stack it was measured on`);
    assert.ok(used <= stackSize * 0.75,
      `${what}: ${used} bytes of the ${stackSize}-byte stack, more than three quarters`);
  }
});

after(() => {
  for (const [what, used] of deepest) {
    console.log(`stack: ${what}: ${used} bytes of ${stackSize}`);
  }
});
