// The .zip writer under node: the entries as a zip tool reads them, and no name that an
// unzip tool would write outside the folder it unzips into.
import assert from "node:assert/strict";
import { it } from "node:test";

import { crc32, makeZip } from "./zip.js";

const bytes = (text) => Uint8Array.from(text, (character) => character.charCodeAt(0));

it("stores each file under its own code page 437 name, whole", () => {
  const files = [{ name: bytes("\x90\x8e0.GRP"), bytes: bytes("\x00\x00") },
    { name: bytes("a..b.GRP"), bytes: bytes("hello") }];
  const zip = makeZip(files, new Date(2024, 0, 2, 3, 4, 6));
  const view = new DataView(zip.buffer);
  let at = 0;
  for (const file of files) {
    assert.equal(view.getUint32(at, true), 0x04034b50);
    assert.equal(view.getUint16(at + 6, true), 0, "no UTF-8 flag: the name is code page 437");
    assert.equal(view.getUint32(at + 14, true), crc32(file.bytes));
    const length = view.getUint16(at + 26, true);
    assert.deepEqual(zip.subarray(at + 30, at + 30 + length), file.name);
    assert.deepEqual(zip.subarray(at + 30 + length, at + 30 + length + file.bytes.length),
      file.bytes);
    at += 30 + length + file.bytes.length;
  }
  assert.equal(view.getUint32(at, true), 0x02014b50, "the central directory follows");
  // The end record, which an unzip tool reads first: the entries on this disk and in all,
  // the central directory's size and where it starts.
  const end = zip.length - 22;
  assert.equal(view.getUint32(end, true), 0x06054b50);
  assert.deepEqual([4, 6, 8, 10].map((field) => view.getUint16(end + field, true)),
    [0, 0, files.length, files.length], "disk numbers, then the entries on this disk and in all");
  assert.deepEqual([view.getUint32(end + 12, true), view.getUint32(end + 16, true)],
    [end - at, at], "the central directory's size and offset");
  assert.equal(view.getUint16(end + 20, true), 0, "no comment");
});

it("refuses every name that is not a base name, and makes no .zip", () => {
  const good = { name: bytes("AB0.GRP"), bytes: bytes("\x00\x00") };
  for (const name of ["../up.GRP", "/abs.GRP", "sub/a.GRP", "sub\\a.GRP", "\\a.GRP", "C:a.GRP",
    "c:\\a.GRP", "", ".", ".."]) {
    assert.throws(() => makeZip([good, { name: bytes(name), bytes: bytes("") }]),
      /base name/, JSON.stringify(name));
  }
});

it("stamps every entry with the DOS date and time of the .zip, to the two seconds", () => {
  // [when, DOS time, DOS date]: the time is hours << 11 | minutes << 5 | seconds / 2, the
  // date years since 1980 << 9 | month << 5 | day, as a zip tool reads them.
  const cases = [
    [new Date(2024, 0, 2, 3, 4, 58), 0x189d, 0x5822],
    [new Date(2099, 11, 31, 23, 59, 59), 0xbf7d, 0xef9f],
    [new Date(1980, 0, 1, 0, 0, 1), 0x0000, 0x0021],
  ];
  for (const [when, time, date] of cases) {
    const zip = makeZip([{ name: bytes("A.GRP"), bytes: bytes("\x00\x00") },
      { name: bytes("B.GRP"), bytes: bytes("\x00\x00") }], when);
    const view = new DataView(zip.buffer);
    const central = view.getUint32(zip.length - 22 + 16, true);
    for (const [at, what] of [[0, "first local"], [37, "second local"], [central, "first central"],
      [central + 51, "second central"]]) {
      const header = what.endsWith("local") ? [at + 10, at + 12] : [at + 12, at + 14];
      assert.deepEqual([view.getUint16(header[0], true), view.getUint16(header[1], true)],
        [time, date], `${when.toString()}, ${what} header`);
    }
  }
});
