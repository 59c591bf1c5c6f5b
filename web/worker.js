// The page's workers: the programs run here, off the page's own thread, so the page never
// freezes. The folder's worker holds the folder and runs asc2grp in it; a run's console
// reaches the page in the frames the console writes, the folder as it changes, and its
// end with the exit status. The viewer's worker runs grpview on one file of the folder as
// the page last saw it, so the viewer answers at once while a run goes on.
//
// Messages from the page, each with an `id` that the answer repeats:
//   { type: "start", wasm: Uint8Array, holdsFolder }   the programs' module
//   { type: "add", files: [{ name, file: File }], at }  puts the files into the folder
//   { type: "rename", from, to }                       renames a file of the folder
//   { type: "run", program, args, input: Uint8Array }  runs a program in the folder
//   { type: "view", args, name, content }              runs grpview in a folder of one file
// Names are byte strings (names.js); `at` is the wallClock of the add.
// While a run goes: { type: "output", id, stream, bytes } and { type: "progress", id,
// linesRead, listing? }. Then { type: "done", id, status?, failure?, output?, errors?,
// kept?, refused?, listing }: a listing of the folder follows every message but "view".
// After a run, { type: "listing", listing } when a list it read changed on disk.

import {
  Blocks, Folder, FolderFile, StandardError, StandardOutput, makeBlocksReady, runProgram,
} from "./host.js";
import { inFolderOrder, isGroupFile } from "./folder_names.js";
import { nameToBytes } from "./names.js";

const folder = new Folder();
let programs = null;

// The worker that holds the folder keeps this much memory ready for the bytes a run writes
// and hands the page (host.js's blocks): a 99,000-line run's thousand group files, kept
// and sent, take 18 MiB.
let holdsFolder = false;
const ReadyBytes = 20 << 20;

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

// Called before a slice goes, while a run that may still need its bytes goes on.
let beforeSliceGoes = null;

// A list of at most one slice is read whole and held between runs, so that a run finds
// it read: the list an add names in the first answer, read while the person answers,
// and then each run's list. One list at a time is held. A run that finds its list held
// asks the browser for one byte of it first, as a read of it then would: Chromium
// refuses every read of a file changed on disk since it was chosen.
let held = null;  // the source whose whole file its slice holds

// Lets go of the slice held unless it is `source`'s.
function holdOnly(source) {
  if (held && held !== source) held.drop();
  held = source;
}

// A file changed on disk since it was chosen is not read again: Chromium refuses every
// read of it, and Firefox would read the bytes there now, but only as many as the file had
// when it was chosen. Each of its reads fails as a read the browser refuses does, and the
// page offers to add the file again. `changed` holds its size on disk now, or null where
// the browser does not tell it.
function chosenFile(file) {
  const reader = new FileReaderSync();
  let slice = noSlice();
  const read = (start, end) => {
    try {
      return new Uint8Array(reader.readAsArrayBuffer(file.slice(start, end)));
    } catch (error) {
      source.changed = { size: null };
      throw error;
    }
  };
  const source = {
    size: file.size,
    blob: file,  // the file itself, which the page is sent as its content
    changed: null,
    read: false,  // a program read it since it was last looked at again
    readByRun: false,  // the run going read it
    asked: false,  // the browser was asked for its bytes in this run
    comparing: false,  // its slice is being compared with its bytes on disk
    readSlice(position, length) {
      if (source.changed) throw new Error("changed on disk since it was chosen");
      source.read = true;
      const inSlice = position >= slice.start &&
        position + length <= slice.start + slice.bytes.length;
      if (inSlice && !source.asked) {
        source.asked = true;
        try {
          read(0, 1);
        } catch (error) {
          source.drop();
          throw error;
        }
      }
      if (!inSlice) {
        source.asked = true;
        beforeSliceGoes?.();
        source.drop();
        // A read the browser refuses (the file changed or went since it was chosen)
        // leaves no slice behind.
        const end = Math.min(file.size, position + Math.max(length, SliceSize));
        slice = { start: position, bytes: read(position, end) };
      }
      const from = position - slice.start;
      return slice.bytes.subarray(from, from + length);
    },
    // Whether its slice holds the whole file, and the slice's bytes.
    whole: () => slice.start === 0 && slice.bytes.length === file.size,
    sliceBytes: () => slice.bytes,
    // Reads it whole to be held, where it fits in one slice.
    hold() {
      if (file.size > SliceSize || source.changed) return;
      holdOnly(source);
      if (source.whole()) return;
      source.drop();
      try {
        slice = { start: 0, bytes: read(0, file.size) };
      } catch (error) {
        holdOnly(null);
      }
    },
    // The end of a run: the next one asks the browser again.
    ended() {
      source.asked = false;
      source.readByRun = false;
      if (held !== source) source.drop();
    },
    // A slice being compared with the file on disk is left to the collector, whole.
    drop() {
      if (!source.comparing) nowhere.port1.postMessage(null, [slice.bytes.buffer]);
      slice = noSlice();
    },
  };
  return new FolderFile(source);
}

// Whether `a` and `b`, of one length, hold the same bytes: four at a time where both start
// on a word.
function sameBytes(a, b) {
  let at = 0;
  if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0) {
    const words = a.length >> 2;
    const x = new Uint32Array(a.buffer, a.byteOffset, words);
    const y = new Uint32Array(b.buffer, b.byteOffset, words);
    for (let i = 0; i < words; ++i) if (x[i] !== y[i]) return false;
    at = words * 4;
  }
  for (; at < a.length; ++at) if (a[at] !== b[at]) return false;
  return true;
}

// The size of `file` as the browser reads it whole now, or null where it refuses, and,
// where `expected` is given, whether its bytes are those. A whole file is read to its end
// on disk, which a slice of it is not: Firefox tells this way a file that grew since it
// was chosen. Read as a stream, so memory stays flat.
async function onDisk(file, expected) {
  try {
    const reader = file.stream().getReader();
    let size = 0;
    let same = expected !== undefined;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return { size, same: expected === undefined || same && size === expected.length };
      if (same) {
        same = size + value.length <= expected.length &&
          sameBytes(value, expected.subarray(size, size + value.length));
      }
      size += value.length;
    }
  } catch (error) {
    return { size: null, same: expected === undefined };
  }
}

// Looks again at each list of the folder that a run read: one that no longer reads as it
// did when it was chosen is changed on disk, and the page is told with a listing. A run
// cannot wait for this (it is one call, and the browser reads a whole file only in steps
// that wait), so the run that reads a changed list first in Firefox reads what is there
// now, as many bytes as the list had, or the list as it was read before, where it is
// held; its report is what the program says of them. A held list is changed on disk when
// its bytes there are not the bytes held, whatever its size.
async function lookAgain(where) {
  const read = [];
  for (const entry of where.entries.values()) {
    if (!entry.source?.read) continue;
    entry.source.read = false;
    read.push(entry.source);
  }
  let told = false;
  for (const source of read) {
    const expected = source.whole() ? source.sliceBytes() : undefined;
    source.comparing = true;
    const { size, same } = await onDisk(source.blob, expected);
    source.comparing = false;
    if (size === source.size && same && !source.changed) continue;
    if (source.changed?.size === size) continue;
    source.changed = { size };
    if (held === source) holdOnly(null);
    told = true;
  }
  if (told) postWithListing({ type: "listing" });
}

// The end of a run in `where`: the list it read, whole in one slice, is held for the
// next, and every other file's slices go.
function runEnded(where) {
  const whole = [...where.entries.values()].find((entry) => entry.source?.readByRun &&
    entry.source.whole());
  if (whole && holdsFolder) holdOnly(whole.source);
  for (const entry of where.entries.values()) entry.source?.ended();
  if (held && ![...folder.entries.values()].some((entry) => entry.source === held)) {
    holdOnly(null);
  }
}

// What the page was told of each file: a number of its own, which stays through a rename,
// the version of the file told, whether its content went with it, and grpview's verdict.
const told = new WeakMap();  // FolderFile -> { id, version, sent, verdict }
let lastId = 0;

function toldOf(file) {
  let known = told.get(file);
  if (!known || known.version !== file.version) {
    known = { id: known?.id ?? ++lastId, version: file.version, sent: false, verdict: undefined };
    told.set(file, known);
  }
  return known;
}

function quietIo(output) {
  return {
    readInput: () => 0,
    write(stream, bytes) {
      if (stream === StandardOutput) output.push(bytes.slice());
      return bytes.length;
    },
    isTerminal: () => false,
    inputMayWait: false,
    now: () => performance.now(),
  };
}

function joined(parts) {
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

// grpview's verdict on each of the files `names` of the folder: its entry count, or
// "invalid".
function verdicts(names) {
  const output = [];
  runProgram(programs, "verdicts", names.map(nameToBytes), folder, quietIo(output));
  const lines = new TextDecoder().decode(joined(output)).split("\n");
  return names.map((_, i) => (lines[i] === "invalid" ? "invalid" : Number(lines[i])));
}

// What the page shows of each file of the folder: its name, its size, for a group file
// grpview's verdict, whether a run made it or wrote to it, whether it is a list changed on
// disk since it was chosen (its size then the size on disk now, or null where the browser
// does not tell it), and its content: the file the person chose, or the bytes a run wrote.
// The content goes only with a version of the file the page has not been sent, and only
// the group files that changed since the last listing are checked again. The bytes of the
// listing's files are views of blocks (host.js), which its message hands over whole
// (`transfer`); each listing is posted as it is made.
function listing() {
  const files = [];
  for (const [name, entry] of folder.entries) {
    if (entry instanceof FolderFile) files.push({ name, file: entry, known: toldOf(entry) });
  }
  const unchecked = files.filter(({ name, known }) =>
    isGroupFile(name) && known.verdict === undefined);
  if (unchecked.length > 0) {
    verdicts(unchecked.map(({ name }) => name)).forEach((verdict, i) => {
      unchecked[i].known.verdict = verdict;
    });
  }
  const copies = new Blocks(files.reduce((sum, { file, known }) =>
    sum + (known.sent || file.source ? 0 : file.size), 0));
  const rows = files.map(({ name, file, known }) => {
    const changed = file.source?.changed;
    const row = { name, size: changed ? changed.size : file.size,
      entries: isGroupFile(name) ? known.verdict : null, made: file.written, id: known.id,
      version: known.version, changed: Boolean(changed) };
    if (!known.sent) row.content = file.source ? file.source.blob : copies.copy(file.bytes());
    known.sent = true;
    return row;
  });
  const transfer = new Set(rows.map((row) => row.content?.buffer).filter(Boolean));
  return { rows: inFolderOrder(rows), transfer: [...transfer] };
}

function postWithListing(message) {
  const { rows, transfer } = listing();
  self.postMessage({ ...message, listing: rows }, transfer);
}

// The folder changes only by a run's writes while a run goes: a file made or written to
// changes the count of files or the sum of their versions.
function folderState() {
  let versions = 0;
  for (const entry of folder.entries.values()) versions += entry.version ?? 0;
  return `${folder.entries.size}:${versions}`;
}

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

// How often a run tells the page how far it has read and how the folder stands, and hands
// it the console's bytes (a few times for each of the page's frames).
const ProgressEvery = 250;
const OutputEvery = 4;
const CarriageReturn = 13;

// The CRs among `bytes`, counted four bytes at a time: a search for each one in turn cost
// a 99,000-line run 8 ms in Chromium, this 3. In a word XORed with four CRs a CR is a zero
// byte; adding 0x7F to each byte's low seven bits sets its high bit unless all eight were
// zero, and the high bits left clear, moved to the bytes' low bits and summed by a
// multiplication into the top byte, are the count.
function countCarriageReturns(bytes) {
  let count = 0;
  let at = 0;
  const head = Math.min((4 - (bytes.byteOffset & 3)) & 3, bytes.length);
  for (; at < head; ++at) count += bytes[at] === CarriageReturn;
  const wordCount = (bytes.length - at) >> 2;
  if (wordCount > 0) {
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset + at, wordCount);
    for (let i = 0; i < wordCount; ++i) {
      const x = words[i] ^ 0x0d0d0d0d;
      const zero = ~(((x & 0x7f7f7f7f) + 0x7f7f7f7f) | x) & 0x80808080;
      count += Math.imul(zero >>> 7, 0x01010101) >>> 24;
    }
    at += wordCount * 4;
  }
  for (; at < bytes.length; ++at) count += bytes[at] === CarriageReturn;
  return count;
}

function run(message) {
  const input = message.input;
  let read = 0;
  // The lines read so far are the line ends among the bytes the program has read. They
  // are counted only when the page is to be told them, and before a slice that holds
  // some of them goes: a run that ends before its first progress counts none.
  let linesRead = 0;
  let uncounted = [];  // the bytes of the reads since the last count
  const countLines = () => {
    for (const bytes of uncounted) linesRead += countCarriageReturns(bytes);
    uncounted = [];
  };
  beforeSliceGoes = countLines;
  let toldAt = performance.now();
  let toldState = folderState();
  // The console's bytes go to the page in the order written, a message for each stream's
  // run of them, at most every OutputEvery milliseconds and at the run's end: the program
  // hands its console over before each open that may wait, which in the page's folder
  // none does, and a run over its own thousand group files posted a message for each
  // (8 ms of the run in Chromium). The page puts each message's bytes into the console's
  // lines as it comes, so the fewer bytes the last message holds, the sooner the run's
  // end is shown. The bytes are copied, for the memory they sit in is the program's.
  const output = { stream: null, parts: [], postedAt: toldAt };
  const postOutput = () => {
    if (output.parts.length === 0) return;
    self.postMessage({ type: "output", id: message.id, stream: output.stream,
      bytes: joined(output.parts) });
    output.parts = [];
  };
  const io = {
    readInput(into) {
      const count = Math.min(into.length, input.length - read);
      into.set(input.subarray(read, read + count));
      read += count;
      return count;
    },
    write(stream, bytes) {
      const name = stream === StandardError ? "stderr" : "stdout";
      if (name !== output.stream) postOutput();
      output.stream = name;
      output.parts.push(bytes.slice());
      const now = performance.now();
      if (now - output.postedAt >= OutputEvery) {
        postOutput();
        output.postedAt = now;
      }
      if (now - toldAt >= ProgressEvery) {
        postOutput();
        toldAt = now;
        const state = folderState();
        countLines();
        const progress = { type: "progress", id: message.id, linesRead };
        if (state === toldState) {
          self.postMessage(progress);
        } else {
          postWithListing(progress);
        }
        toldState = state;
      }
      return bytes.length;
    },
    fileRead(bytes, file) {
      uncounted.push(bytes);
      if (file.source) file.source.readByRun = true;
    },
    // The console is a screen that shows both streams, so it moves in frames and a stop's
    // line starts below the counter it is about; the answers are handed, not typed there,
    // so the program shows them as a piped run does.
    isTerminal: (stream) => stream === StandardOutput || stream === StandardError,
    inputMayWait: false,
    now: coarseClock(),
  };
  try {
    return runProgram(programs, message.program, message.args, folder, io);
  } finally {
    postOutput();
  }
}

// The browser compiles the programs at first for a quick start, and again for speed each
// function that has run a while; a function already running keeps its first code to its
// end, and a conversion is one call that lasts the whole run. So once it has the programs
// the worker converts a small list of its own, and takes grpview's verdicts on the group
// files made, in a folder of its own that it then drops: the person's first run has the
// fast code from its start. A run asked for meanwhile waits for it.
const WarmUpLines = 5000;

function warmUp() {
  const lines = [];
  for (let i = 0; i < WarmUpLines; ++i) {
    lines.push(`Name ${i}`.padEnd(20), `Street ${i}`.padEnd(27), "tail of line\r\n");
  }
  const scratch = new Folder();
  scratch.entries.set("LIST.TXT", FolderFile.ofBytes(new TextEncoder().encode(lines.join(""))));
  const input = new TextEncoder().encode("LIST.TXT\nWARM\n");
  let read = 0;
  runProgram(programs, "asc2grp", [], scratch, {
    readInput(into) {
      const count = Math.min(into.length, input.length - read);
      into.set(input.subarray(read, read + count));
      read += count;
      return count;
    },
    write: (stream, bytes) => bytes.length,
    isTerminal: (stream) => stream === StandardOutput || stream === StandardError,
    inputMayWait: false,
    now: coarseClock(),
  });
  const groups = [...scratch.entries.keys()].filter(isGroupFile);
  runProgram(programs, "verdicts", groups.map(nameToBytes), scratch, quietIo([]));
  if (holdsFolder) makeBlocksReady(ReadyBytes);
}

// grpview in a folder of the one file `name`, with its output and errors as they came.
function view(message) {
  const alone = new Folder();
  alone.entries.set(message.name, message.content instanceof Blob ? chosenFile(message.content) :
    FolderFile.ofBytes(message.content));
  const output = [];
  const errors = [];
  const status = runProgram(programs, "grpview", message.args, alone, {
    ...quietIo(output),
    write(stream, bytes) {
      (stream === StandardOutput ? output : errors).push(bytes.slice());
      return bytes.length;
    },
  });
  runEnded(alone);
  return { status, output: joined(output), errors: joined(errors) };
}

// Adds the files, but none whose name a run wrote to after the add was asked for: the
// later write wins, as in a folder on disk.
function add(message) {
  const kept = [];
  for (const { name, file } of message.files) {
    const existing = folder.entries.get(name);
    if (existing instanceof FolderFile && existing.changedAt > message.at) {
      kept.push(name);
      continue;
    }
    folder.entries.set(name, chosenFile(file));
  }
  return kept;
}

// The list that an add names in the first answer is read while the person answers.
function holdListOf(message, kept) {
  const list = message.files.find(({ name }) => !isGroupFile(name) && !kept.includes(name));
  folder.entries.get(list?.name)?.source?.hold();
}

function rename({ from, to }) {
  const file = folder.entries.get(from);
  if (!(file instanceof FolderFile)) return "gone";
  if (to === from) return null;
  if (folder.entries.has(to)) return "taken";
  folder.entries.delete(from);
  folder.entries.set(to, file);
  return null;
}

self.onmessage = (event) => {
  const message = event.data;
  const answer = { type: "done", id: message.id };
  switch (message.type) {
    case "start":
      programs = new WebAssembly.Module(message.wasm);
      holdsFolder = message.holdsFolder;
      setTimeout(warmUp, 0);
      break;
    case "add":
      answer.kept = add(message);
      postWithListing(answer);
      setTimeout(holdListOf, 0, message, answer.kept);
      return;
    case "rename":
      answer.refused = rename(message);
      break;
    // A program that traps (a fault the browser catches, memory it cannot have) ends
    // with no exit status: the page is told what the browser said.
    case "run":
      try {
        answer.status = run(message);
      } catch (error) {
        answer.failure = String(error);
      }
      beforeSliceGoes = null;
      runEnded(folder);
      postWithListing(answer);
      setTimeout(makeBlocksReady, 0, ReadyBytes);
      lookAgain(folder);
      return;
    case "view":
      try {
        Object.assign(answer, view(message));
      } catch (error) {
        answer.failure = String(error);
      }
      self.postMessage(answer);
      return;
  }
  postWithListing(answer);
};
