// Code page 437, the characters of the group files and of the names the programs make,
// as Unicode: the console and the folder show them so, and the answers typed are handed
// to the program in it, as the DOS console hands them. 0x00-0x7F stand for themselves.

import { UpperHalf } from "./program_tables.js";

const FromUnicode = new Map([...UpperHalf].map((character, i) => [character, 0x80 + i]));

const Characters = Array.from({ length: 256 }, (_, byte) =>
  byte < 0x80 ? String.fromCharCode(byte) : UpperHalf[byte - 0x80]);

// The characters of code page 437 bytes (a Uint8Array, or a string of one character a byte).
// The browser's own decoder turns the bytes into characters, one each (windows-1252,
// 0x00-0x7F as themselves), and only the upper half is looked up: a run's console is
// hundreds of kilobytes, nearly all of them digits and blanks.
const Decoder = new TextDecoder("windows-1252");
const Decoded = Decoder.decode(Uint8Array.from({ length: 128 }, (_, i) => 0x80 + i));
const FromDecoded = new Map([...Decoded].map((character, i) => [character, UpperHalf[i]]));

export function cp437ToText(bytes) {
  if (typeof bytes === "string") {
    return bytes.replace(/[^\0-\x7f]/g, (character) => Characters[character.charCodeAt(0) & 0xff]);
  }
  return Decoder.decode(bytes).replace(/[^\0-\x7f]/g, (character) => FromDecoded.get(character));
}

// The code page 437 bytes of `text`; a character the code page lacks becomes "?", as the
// console of a DOS machine would take it.
export function textToCp437(text) {
  const bytes = [];
  for (const character of text) {
    const code = character.codePointAt(0);
    bytes.push(code < 0x80 ? code : FromUnicode.get(character) ?? 0x3f);
  }
  return Uint8Array.from(bytes);
}

// Text as grpview's table shows it, so that every shown text reads one way and reads as it
// is: a control character (0x00-0x1F, 0x7F) as \xHH in upper-case hex, a backslash as \\,
// and a character that a terminal acts on (U+0080-U+009F), that turns the text after it
// around (the bidirectional controls U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) or that
// hides where it stands (U+200B-U+200D, U+2060, U+FEFF) as \xHH of each of its UTF-8
// bytes, as grpview shows it in a name. `text` is code page 437 as Unicode, as cp437ToText
// and grpview's JSON give it, or a name as the person gave it. Every name and entry the
// page shows goes through here.
const Escaped = /[\x00-\x1f\x7f-\x9f\\\u200b-\u200f\u202a-\u202e\u2060\u2066-\u2069\ufeff]/g;
const Utf8 = new TextEncoder();

export function shownText(text) {
  return text.replace(Escaped, (character) => (character === "\\" ? "\\\\" :
    Array.from(Utf8.encode(character), (byte) =>
      `\\x${byte.toString(16).toUpperCase().padStart(2, "0")}`).join("")));
}
