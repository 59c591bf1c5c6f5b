// The page's worker: it holds the folder and runs the programs, off the page's own thread,
// so the page never freezes. A run's console reaches the page in the frames the console
// writes; its end comes back with the exit status and the folder as it then is.
//
// Messages from the page, each with an `id` that the answer repeats:
//   { type: "start", wasm: Uint8Array }            the programs' module
//   { type: "add", files: [File] }                  puts the files into the folder
//   { type: "run", program, args, input: Uint8Array }  runs a program to its end
//   { type: "read", names: [string] }               the bytes of files of the folder
// Answers: { type: "output", stream, bytes } while a program runs; then { type: "done",
// id, status?, files?, listing }.

import { Folder, FolderFile, StandardError, StandardOutput, runProgram } from "./host.js";
import { textToCp437 } from "./cp437.js";

const folder = new Folder();
let programs = null;

// A file the person chose, read in slices when the program reads it: a list of any size
// streams, and memory stays flat. Each slice read from the file is 8 MiB, from which the
// program's smaller reads are served: each read of the file costs milliseconds however
// little it reads, a copy from the slice next to nothing.
const SliceSize = 8 << 20;

// A slice goes as soon as the next one is read, and at the end of the run that read it:
// each run reads the file as it is then. Left to the browser, a slice would stay until
// the worker's memory is next collected, and a run, one long call, leaves the browser no
// time for that: a long list's slices would pile up by the hundred. Handed over in a
// message that nobody can receive, its memory goes at once (a buffer's own way to let go
// of its memory, transfer(0), leaves Chromium holding it until that collection).
const nowhere = new MessageChannel();
nowhere.port2.close();

const noSlice = () => ({ start: 0, bytes: new Uint8Array(0) });

function chosenFile(file) {
  const reader = new FileReaderSync();
  let slice = noSlice();
  return new FolderFile({
    size: file.size,
    readSlice(position, length) {
      const inSlice = position >= slice.start &&
        position + length <= slice.start + slice.bytes.length;
      if (!inSlice) {
        nowhere.port1.postMessage(null, [slice.bytes.buffer]);
        // A read the browser refuses (the file changed or went since it was chosen)
        // leaves no slice behind.
        slice = noSlice();
        const end = Math.min(file.size, position + Math.max(length, SliceSize));
        slice = { start: position,
          bytes: new Uint8Array(reader.readAsArrayBuffer(file.slice(position, end))) };
      }
      const from = position - slice.start;
      return slice.bytes.subarray(from, from + length);
    },
    release() {
      nowhere.port1.postMessage(null, [slice.bytes.buffer]);
      slice = noSlice();
    },
  });
}

// What the page shows of each file of the folder: its name (code page 437 bytes as a byte
// string), its size, and for a group file the entry count its header gives. A chosen
// file's header is read once, so a folder of many group files dropped into it costs no
// reading of them at each listing.
const chosenCounts = new WeakMap();  // a chosen file's source -> its header's count

function listing() {
  const rows = [];
  for (const [name, entry] of folder.entries) {
    if (entry instanceof Folder) continue;
    const row = { name, size: entry.size, entries: null };
    if (/\.GRP$/i.test(name) && entry.size >= 2) {
      row.entries = entry.source ? chosenCounts.get(entry.source) : undefined;
      if (row.entries === undefined) {
        const header = entry.readAt(0, 2);
        row.entries = header[0] | (header[1] << 8);
        if (entry.source) chosenCounts.set(entry.source, row.entries);
      }
    }
    rows.push(row);
  }
  return rows.sort((a, b) => naturalOrder.compare(a.name, b.name));
}

// AB2.GRP before AB10.GRP, as a person counts.
const naturalOrder = new Intl.Collator("en", { numeric: true });

// The console asks the time at the end of every step, to know whether a frame is due; a
// step takes a fraction of a microsecond, a reading of the clock far longer. The clock is
// read at every 32nd asking: a frame goes out microseconds late, and a run is much quicker.
function coarseClock() {
  let asked = 0;
  let last = performance.now();
  return () => {
    if ((++asked & 31) === 0) last = performance.now();
    return last;
  };
}

// Runs `program` with `args` to its end in the folder `where`, with `input` (bytes) as its
// standard input and `write(stream, bytes)` taking its console's frames; returns its exit
// status.
function run(where, program, args, input, write) {
  let read = 0;
  return runProgram(programs, program, args, where, {
    readInput(into) {
      const count = Math.min(into.length, input.length - read);
      into.set(input.subarray(read, read + count));
      read += count;
      return count;
    },
    write,
    // The console is a screen that shows both streams, so it moves in frames and a stop's
    // line starts below the counter it is about; the answers are handed, not typed there,
    // so the program shows them as a piped run does.
    isTerminal: (stream) => stream === StandardOutput || stream === StandardError,
    inputMayWait: false,
    now: coarseClock(),
  });
}

// The browser compiles the programs at first for a quick start, and again for speed each
// function that has run a while; a function already running keeps its first code to its
// end, and a conversion is one call that lasts the whole run. So once it has the programs
// the worker converts a small list of its own, in a folder of its own that it then drops,
// and the person's first run has the fast code from its start. A run asked for meanwhile
// waits for it: about 20 ms.
const WarmUpLines = 5000;

function warmUp() {
  const lines = [];
  for (let i = 0; i < WarmUpLines; ++i) {
    lines.push(`Name ${i}`.padEnd(20), `Street ${i}`.padEnd(27), "tail of line\r\n");
  }
  const scratch = new Folder();
  scratch.entries.set("LIST.TXT", FolderFile.ofBytes(textToCp437(lines.join(""))));
  run(scratch, "asc2grp", [], textToCp437("LIST.TXT\nWARM\n"), (stream, bytes) => bytes.length);
}

self.onmessage = (event) => {
  const message = event.data;
  const answer = { type: "done", id: message.id };
  switch (message.type) {
    case "start":
      programs = new WebAssembly.Module(message.wasm);
      setTimeout(warmUp, 0);
      break;
    case "add":
      for (const file of message.files) {
        folder.entries.set(String.fromCharCode(...textToCp437(file.name)), chosenFile(file));
      }
      break;
    case "run":
      // A program that traps (a fault the browser catches, memory it cannot have) ends
      // with no exit status: the page is told what the browser said.
      try {
        // The console's frames go out as they come; the bytes are copied, for the memory
        // they sit in is the program's.
        answer.status = run(folder, message.program, message.args, message.input,
          (stream, bytes) => {
            self.postMessage({ type: "output", id: message.id, stream: stream === StandardError ?
              "stderr" : "stdout", bytes: bytes.slice() });
            return bytes.length;
          });
      } catch (error) {
        answer.failure = String(error);
      }
      for (const entry of folder.entries.values()) entry.source?.release();
      break;
    case "read":
      // A chosen file is read as it is now; one the browser refuses to read (it changed
      // or went since it was chosen) has no bytes.
      answer.files = message.names.map((name) => {
        const entry = folder.entries.get(name);
        if (!(entry instanceof FolderFile)) return { name, bytes: null };
        try {
          return { name, bytes: entry.bytes().slice() };
        } catch (error) {
          return { name, bytes: null };
        } finally {
          entry.source?.release();
        }
      });
      break;
  }
  answer.listing = listing();
  self.postMessage(answer);
};
