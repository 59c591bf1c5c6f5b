// A .zip of files stored as they are, for taking every group file away at once. The names
// are the group files' own code page 437 bytes: the format's default for names when the
// UTF-8 flag is clear, so unzip tools on DOS and Windows show É0.GRP as É0.GRP.

import { bytesToName } from "./names.js";

const CrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes) {
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// DOS date and time of `when`, as the format keeps them.
function dosTime(when) {
  return {
    time: (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1),
    date: ((Math.max(when.getFullYear(), 1980) - 1980) << 9) | ((when.getMonth() + 1) << 5) |
      when.getDate(),
  };
}

// A name an unzip tool writes into the folder it unzips into, and nowhere else: not empty,
// no "/" or "\\" in it, no drive before it, not "." or "..".
export function isBaseName(name) {
  const text = bytesToName(name);
  return text !== "" && text !== "." && text !== ".." && !/[/\\]/.test(text) &&
    !/^[A-Za-z]:/.test(text);
}

// The .zip of `files`, each { name: Uint8Array (code page 437), bytes: Uint8Array }, as one
// Uint8Array. The files are stored, not compressed: group files are small, and a stored
// file needs no code beyond this. A name that is no base name is refused: it throws, and
// no .zip is made.
export function makeZip(files, when = new Date()) {
  for (const file of files) {
    if (!isBaseName(file.name)) {
      throw new Error(`a .zip entry's name must be a base name: ${bytesToName(file.name)}`);
    }
  }
  const { time, date } = dosTime(when);
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const file of files) {
    const crc = crc32(file.bytes);
    const local = new Uint8Array(30 + file.name.length);
    const l = new DataView(local.buffer);
    l.setUint32(0, 0x04034b50, true);
    l.setUint16(4, 10, true);  // version needed: 1.0, stored
    l.setUint16(6, 0, true);  // flags: none, so the name is code page 437
    l.setUint16(8, 0, true);  // stored
    l.setUint16(10, time, true);
    l.setUint16(12, date, true);
    l.setUint32(14, crc, true);
    l.setUint32(18, file.bytes.length, true);
    l.setUint32(22, file.bytes.length, true);
    l.setUint16(26, file.name.length, true);
    l.setUint16(28, 0, true);
    local.set(file.name, 30);
    const central = new Uint8Array(46 + file.name.length);
    const c = new DataView(central.buffer);
    c.setUint32(0, 0x02014b50, true);
    c.setUint16(4, 10, true);  // made by: DOS, 1.0
    c.setUint16(6, 10, true);
    c.setUint16(8, 0, true);
    c.setUint16(10, 0, true);
    c.setUint16(12, time, true);
    c.setUint16(14, date, true);
    c.setUint32(16, crc, true);
    c.setUint32(20, file.bytes.length, true);
    c.setUint32(24, file.bytes.length, true);
    c.setUint16(28, file.name.length, true);
    c.setUint32(38, 0x20, true);  // DOS attributes: archive
    c.setUint32(42, offset, true);
    central.set(file.name, 46);
    locals.push(local, file.bytes);
    centrals.push(central);
    offset += local.length + file.bytes.length;
  }
  const centralSize = centrals.reduce((sum, part) => sum + part.length, 0);
  const end = new Uint8Array(22);
  const e = new DataView(end.buffer);
  e.setUint32(0, 0x06054b50, true);
  e.setUint16(8, files.length, true);
  e.setUint16(10, files.length, true);
  e.setUint32(12, centralSize, true);
  e.setUint32(16, offset, true);
  const all = new Uint8Array(offset + centralSize + end.length);
  let at = 0;
  for (const part of [...locals, ...centrals, end]) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}
