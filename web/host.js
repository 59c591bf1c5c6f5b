// The host of the programs' WebAssembly module: the folder they work in, kept in memory,
// and the calls of the browser's platform (src/platform/web_platform.cpp) on it. Used by
// the page's worker and by the node runner alike; it touches nothing of either.

import { bytesToName } from "./names.js";

// Failures, by the numbers Linux gives them: the platform maps them to DOS codes.
export const HostError = {
  NoSuchFile: 2,
  InputOutput: 5,
  BadHandle: 9,
  OutOfMemory: 12,
  Exists: 17,
  NotAFolder: 20,
  IsAFolder: 21,
  NoSpace: 28,
  BrokenPipe: 32,
  NameTooLong: 36,
};

// The time of day in milliseconds, the same in the page and in its workers: when a run
// wrote a file, against when a person added one.
export function wallClock() {
  return performance.timeOrigin + performance.now();
}

// The bytes runs write are kept in blocks, each piece a view of one, and go to the page in
// blocks too. A browser gives a new buffer memory that the first write to each page of it
// faults in: copying a 99,000-line run's thousand group files into new buffers took 10 ms
// in Chromium, into blocks made beforehand and written once 1.5. So blocks are made
// ready while nothing runs, and a run takes them as it needs them; a piece of more than
// a quarter of a block has a buffer of its own.
export const BlockSize = 256 << 10;
const readyBlocks = [];

// Makes blocks ready, until `bytes` of them are.
export function makeBlocksReady(bytes) {
  while (readyBlocks.length * BlockSize < bytes) {
    readyBlocks.push(new Uint8Array(BlockSize).fill(0));
  }
}

// A set of pieces cut from blocks in turn, for `total` bytes where that is known: once less
// than a block's bytes are left to come, the last block is just as long as they are, so
// that a few small pieces keep no more memory than their own.
export class Blocks {
  constructor(total = Infinity) {
    this.block = new Uint8Array(0);
    this.used = 0;
    this.left = total;
  }

  // A copy of `bytes` of its own, in a block or in a buffer of its own.
  copy(bytes) {
    this.left -= bytes.length;
    if (bytes.length === 0 || bytes.length > BlockSize / 4) return bytes.slice();
    if (this.used + bytes.length > this.block.length) {
      const rest = Math.max(this.left + bytes.length, bytes.length);
      this.block = rest < BlockSize ? new Uint8Array(rest) :
        readyBlocks.pop() ?? new Uint8Array(BlockSize);
      this.used = 0;
    }
    const piece = this.block.subarray(this.used, this.used + bytes.length);
    piece.set(bytes);
    this.used += bytes.length;
    return piece;
  }
}

// The folder's files' pieces; a block goes once no file holds a piece of it.
const keptPieces = new Blocks();

// A file of the folder: either the bytes of a list the person chose, read in slices when
// the program reads them (`source` with its `size`), or the bytes a run wrote, in the
// pieces it wrote them. Emptying it for a new write drops the source.
export class FolderFile {
  constructor(source = null, size = 0) {
    this.source = source;  // { size, readSlice(position, length) -> Uint8Array }
    this.pieces = [];
    this.size = source ? source.size : size;
    this.whole = null;  // the pieces in one array, once read
    this.written = false;  // a run created or emptied it
    this.version = 0;  // counts the changes a run made to it
    this.changedAt = 0;  // the wallClock of the last of them
  }

  static ofBytes(bytes) {
    const file = new FolderFile();
    file.pieces.push(bytes);
    file.size = bytes.length;
    return file;
  }

  truncate() {
    this.source = null;
    this.pieces = [];
    this.whole = null;
    this.size = 0;
    this.written = true;
    this.changed();
  }

  append(bytes) {
    this.pieces.push(keptPieces.copy(bytes));
    this.whole = null;
    this.size += bytes.length;
    this.changed();
  }

  changed() {
    this.version += 1;
    this.changedAt = wallClock();
  }

  // The file's bytes from `position`, at most `length` of them.
  readAt(position, length) {
    const count = Math.max(0, Math.min(length, this.size - position));
    if (count === 0) return new Uint8Array(0);
    if (this.source) return this.source.readSlice(position, count);
    return this.bytes().subarray(position, position + count);
  }

  // All of the file's bytes: for a file a run wrote, or one small enough to hold.
  bytes() {
    if (this.source) return this.readAt(0, this.size);
    if (!this.whole && this.pieces.length === 1) this.whole = this.pieces[0];
    if (!this.whole) {
      this.whole = new Uint8Array(this.size);
      let at = 0;
      for (const piece of this.pieces) {
        this.whole.set(piece, at);
        at += piece.length;
      }
      this.pieces = [this.whole];
    }
    return this.whole;
  }
}

// A folder: names (byte strings) to files and folders.
export class Folder {
  constructor() {
    this.entries = new Map();
  }
}

const NameMax = 255;
const PathMax = 4096;

// Finds where `name` leads, as a POSIX system resolves a path below the folder that is the
// whole world here: "/" and ".." at the top stay at the top. Returns { folder, leaf } for
// the last part's folder, or { error }.
function resolve(root, name) {
  if (name.includes("\0")) return { error: HostError.NoSuchFile };
  if (name.length >= PathMax) return { error: HostError.NameTooLong };
  if (name === "") return { error: HostError.NoSuchFile };
  const parts = name.split("/");
  const trailingSlash = parts.length > 1 && parts[parts.length - 1] === "";
  const stack = [root];
  let leaf = null;
  for (let i = 0; i < parts.length; ++i) {
    const part = parts[i];
    if (part.length > NameMax) return { error: HostError.NameTooLong };
    const last = i === parts.length - 1 || (trailingSlash && i === parts.length - 2);
    if (part === "" || part === ".") {
      if (i === parts.length - 1) break;
      continue;
    }
    if (part === "..") {
      if (stack.length > 1) stack.pop();
      if (last) break;
      continue;
    }
    if (last) {
      leaf = part;
      break;
    }
    const next = stack[stack.length - 1].entries.get(part);
    if (next === undefined) return { error: HostError.NoSuchFile };
    if (!(next instanceof Folder)) return { error: HostError.NotAFolder };
    stack.push(next);
  }
  return { folder: stack[stack.length - 1], leaf, trailingSlash };
}

// How a file is opened: for reading; for writing as a new file, which fails where the name
// is taken; for writing as it is, made where it is not there yet.
export const OpenFor = { Reading: 0, NewFile: 1, Existing: 2 };

// Opens `name` in `root` as `how` (OpenFor) says. Returns the file, or a HostError.
export function openInFolder(root, name, how) {
  const found = resolve(root, name);
  if (found.error) return found.error;
  if (found.leaf === null) return HostError.IsAFolder;  // the name ends in a folder
  const existing = found.folder.entries.get(found.leaf);
  if (existing instanceof Folder) return HostError.IsAFolder;
  if (existing && found.trailingSlash) return HostError.NotAFolder;
  if (how === OpenFor.Reading) return existing ?? HostError.NoSuchFile;
  if (found.trailingSlash) return HostError.IsAFolder;
  if (existing) return how === OpenFor.NewFile ? HostError.Exists : existing;
  const created = new FolderFile();
  created.truncate();
  found.folder.entries.set(found.leaf, created);
  return created;
}

export const StandardInput = -1;
export const StandardOutput = -2;
export const StandardError = -3;

class ExitRequest {
  constructor(status) {
    this.status = status;
  }
}

// Runs one program of the module `wasm` (a WebAssembly.Module) to its end and returns its
// exit status. `args` are the command line after the program's name; `folder` is the
// folder it works in; `io` holds the standard streams:
//   readInput(into: Uint8Array) -> count, or -HostError
//   write(stream, bytes: Uint8Array) -> count stored, or -HostError (stream is
//     StandardOutput or StandardError)
//   isTerminal(stream) -> boolean; inputMayWait -> boolean
//   now() -> milliseconds
//   fileRead(bytes: Uint8Array, file: FolderFile), if given: sees the bytes of each read
//     of an open file, and the file
//   watchStack(exports), if given: called before the start with the module's exports;
//     what it returns, if anything, is called after the end
// A fresh instance serves each run: a run that ends leaves its memory behind.
export function runProgram(wasm, program, args, folder, io) {
  let memory = null;
  const open = new Map();  // the host's numbers of open files -> { file, position, writing }
  let nextHandle = 0;
  const encoder = new TextEncoder();
  const argv = [program, program, ...args].map((arg) =>
    typeof arg === "string" ? encoder.encode(arg) : arg);

  const view = (pointer, length) => new Uint8Array(memory.buffer, pointer, length);
  const failing = (error) => -error;

  const host = {
    asc2grp_host_open(pointer, length, how) {
      const name = bytesToName(view(pointer, length));
      const file = openInFolder(folder, name, how);
      if (typeof file === "number") return failing(file);
      const handle = nextHandle++;
      open.set(handle, { file, position: 0, writing: how !== OpenFor.Reading });
      return handle;
    },
    asc2grp_host_same_file(handle, other) {
      const opened = open.get(handle);
      return opened !== undefined && opened.file === open.get(other)?.file ? 1 : 0;
    },
    asc2grp_host_empty(handle) {
      const opened = open.get(handle);
      if (!opened || !opened.writing) return failing(HostError.BadHandle);
      opened.file.truncate();
      return 0;
    },
    asc2grp_host_read(handle, pointer, size) {
      if (handle === StandardInput) return io.readInput(view(pointer, size));
      const opened = open.get(handle);
      if (!opened || opened.writing) return failing(HostError.BadHandle);
      let bytes;
      try {
        bytes = opened.file.readAt(opened.position, size);
      } catch (error) {
        // The chosen file is gone or changed since it was picked.
        return failing(HostError.InputOutput);
      }
      view(pointer, bytes.length).set(bytes);
      opened.position += bytes.length;
      io.fileRead?.(bytes, opened.file);
      return bytes.length;
    },
    asc2grp_host_write(handle, pointer, size) {
      if (handle === StandardOutput || handle === StandardError) {
        return io.write(handle, view(pointer, size));
      }
      const opened = open.get(handle);
      if (!opened || !opened.writing) return failing(HostError.BadHandle);
      try {
        opened.file.append(view(pointer, size));
      } catch (error) {
        return failing(HostError.OutOfMemory);
      }
      return size;
    },
    asc2grp_host_close(handle) {
      if (!open.delete(handle)) return failing(HostError.BadHandle);
      return 0;
    },
    asc2grp_host_is_terminal(handle) {
      return io.isTerminal(handle) ? 1 : 0;
    },
    asc2grp_host_read_may_wait(handle) {
      return handle === StandardInput && io.inputMayWait ? 1 : 0;
    },
    asc2grp_host_milliseconds() {
      return io.now();
    },
    asc2grp_host_exit(status) {
      throw new ExitRequest(status);
    },
  };
  const wasi = {
    args_sizes_get(countPointer, sizePointer) {
      const sizes = new Uint32Array(memory.buffer);
      sizes[countPointer >> 2] = argv.length;
      sizes[sizePointer >> 2] = argv.reduce((sum, arg) => sum + arg.length + 1, 0);
      return 0;
    },
    args_get(argvPointer, bufferPointer) {
      let at = bufferPointer;
      argv.forEach((arg, i) => {
        new DataView(memory.buffer).setUint32(argvPointer + 4 * i, at, true);
        view(at, arg.length).set(arg);
        view(at + arg.length, 1)[0] = 0;
        at += arg.length + 1;
      });
      return 0;
    },
    proc_exit(status) {
      throw new ExitRequest(status);
    },
  };
  const instance = new WebAssembly.Instance(wasm, { env: host, wasi_snapshot_preview1: wasi });
  memory = instance.exports.memory;
  // A caller that measures the stack looks at the module before the start and after the end.
  const ended = io.watchStack?.(instance.exports);
  try {
    instance.exports._start();
  } catch (error) {
    if (error instanceof ExitRequest) return error.status;
    throw error;
  } finally {
    ended?.();
  }
  return 0;
}
