// The page's folder as the programs find it: names resolved as a POSIX system resolves
// them, within a folder that is the whole world, with POSIX's failures.
import assert from "node:assert/strict";
import { it } from "node:test";

import {
  BlockSize, Blocks, Folder, FolderFile, HostError, OpenFor, makeBlocksReady, openInFolder,
} from "./host.js";

function folderWith() {
  const root = new Folder();
  const sub = new Folder();
  root.entries.set("list.txt", FolderFile.ofBytes(Uint8Array.from([65, 13, 10])));
  root.entries.set("sub", sub);
  sub.entries.set("inner.txt", FolderFile.ofBytes(Uint8Array.from([66])));
  return { root, sub };
}

it("opens files where a POSIX system would, and fails where it would", () => {
  const { root } = folderWith();
  const found = (name) => {
    const opened = openInFolder(root, name, OpenFor.Reading);
    return typeof opened === "number" ? opened : [...opened.bytes()];
  };
  const cases = [
    ["list.txt", [65, 13, 10]],
    ["./list.txt", [65, 13, 10]],
    ["sub/inner.txt", [66]],
    ["sub//inner.txt", [66]],
    ["sub/../list.txt", [65, 13, 10]],
    // The top of the folder is the top of the world: nothing above it, as "/.." is "/".
    ["../list.txt", [65, 13, 10]],
    ["/list.txt", [65, 13, 10]],
    ["missing.txt", HostError.NoSuchFile],
    ["nodir/x.txt", HostError.NoSuchFile],
    ["list.txt/x", HostError.NotAFolder],
    ["list.txt/", HostError.NotAFolder],
    ["sub", HostError.IsAFolder],
    [".", HostError.IsAFolder],
    ["", HostError.NoSuchFile],
    ["list\0.txt", HostError.NoSuchFile],
    ["a".repeat(256), HostError.NameTooLong],
    ["a/".repeat(2048), HostError.NameTooLong],
  ];
  for (const [name, expected] of cases) assert.deepEqual(found(name), expected, name);
});

it("creates new files, opens existing ones as they are, never a folder", () => {
  const { root, sub } = folderWith();
  const made = openInFolder(root, "sub/AB0.GRP", OpenFor.NewFile);
  made.append(Uint8Array.from([1, 2]));
  assert.deepEqual([...sub.entries.get("AB0.GRP").bytes()], [1, 2]);
  assert.equal(made.written, true);
  const list = root.entries.get("list.txt");
  const size = list.size;
  assert.equal(openInFolder(root, "list.txt", OpenFor.NewFile), HostError.Exists);
  // Opened as it is: only the program's own empty of it changes it.
  assert.equal(openInFolder(root, "list.txt", OpenFor.Existing), list);
  assert.equal(list.size, size);
  assert.equal(list.written, false);
  assert.equal(openInFolder(root, "gone.GRP", OpenFor.Existing).written, true);
  for (const how of [OpenFor.NewFile, OpenFor.Existing]) {
    assert.equal(openInFolder(root, "sub", how), HostError.IsAFolder);
    assert.equal(openInFolder(root, "new/AB0.GRP", how), HostError.NoSuchFile);
    assert.equal(openInFolder(root, "new/", how), HostError.IsAFolder);
  }
});

it("reads a chosen file's slices as they are asked for", () => {
  const asked = [];
  const file = new FolderFile({
    size: 10,
    readSlice(position, length) {
      asked.push([position, length]);
      return Uint8Array.from({ length }, (_, i) => position + i);
    },
  });
  assert.deepEqual([...file.readAt(4, 100)], [4, 5, 6, 7, 8, 9]);
  assert.deepEqual([...file.readAt(10, 5)], []);
  assert.deepEqual(asked, [[4, 6]]);
});

it("keeps each write's bytes apart, whichever block holds them", () => {
  makeBlocksReady(BlockSize);
  const { root } = folderWith();
  const files = ["A.GRP", "B.GRP", "C.GRP"].map((name) => openInFolder(root, name, OpenFor.NewFile));
  // Small pieces in turn fill blocks, one more than a block holds, and a piece that has a
  // buffer of its own; the writer's buffer is written over after each write, as a
  // program's is.
  const buffer = new Uint8Array(BlockSize / 2);
  const pieceSize = 1000;
  const pieces = Math.ceil(BlockSize / pieceSize) + 1;
  for (let i = 0; i < pieces; ++i) {
    const piece = buffer.subarray(0, pieceSize).fill(i & 0xff);
    files[i % 2].append(piece);
    piece.fill(0xee);
  }
  files[2].append(buffer.fill(7));
  buffer.fill(0);
  files[0].append(new Uint8Array(0));
  const expected = (parity) => Array.from({ length: pieces }, (_, i) => i)
    .filter((i) => i % 2 === parity).flatMap((i) => Array(pieceSize).fill(i & 0xff));
  assert.deepEqual([...files[0].bytes()], expected(0));
  assert.deepEqual([...files[1].bytes()], expected(1));
  assert.deepEqual([...files[2].bytes()], Array(BlockSize / 2).fill(7));
  // A copy for the page is its own too.
  const copies = new Blocks();
  const sent = [files[1], files[2]].map((file) => copies.copy(file.bytes()));
  files[1].truncate();
  files[1].append(Uint8Array.from([1]));
  assert.deepEqual([...sent[0]], expected(1));
  assert.deepEqual([...sent[1]], Array(BlockSize / 2).fill(7));
  // A few small pieces, their number of bytes known, keep no more memory than their own.
  const few = new Blocks(30);
  const small = [10, 20].map((length) => few.copy(new Uint8Array(length).fill(length)));
  assert.deepEqual(small.map((piece) => [piece.buffer.byteLength, ...new Set(piece)]),
    [[30, 10], [30, 20]]);
});
