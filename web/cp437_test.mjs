// Code page 437 under node: the characters the page shows for the programs' bytes, the
// bytes it hands them for what is typed, and the one escaping of every text it shows.
import assert from "node:assert/strict";
import { it } from "node:test";

import { cp437ToText, shownText, textToCp437 } from "./cp437.js";

it("shows the programs' bytes as their characters, and hands typed text back as bytes", () => {
  const bytes = Uint8Array.of(0x41, 0x80, 0x8e, 0x90, 0xb3, 0xe1, 0xfe, 0xff);
  assert.equal(cp437ToText(bytes), "AÇÄÉ│ß■\u00a0");
  assert.equal(cp437ToText("A\x80\x8e\x90"), "AÇÄÉ", "a name, one character a byte");
  assert.deepEqual(textToCp437("AÇÄÉ│ß■\u00a0"), bytes);
  // A character the code page lacks reaches the program as a DOS console gives it: "?".
  assert.deepEqual(textToCp437("€ 😀"), Uint8Array.of(0x3f, 0x20, 0x3f));
});

it("escapes control characters and backslashes as grpview's table does, and nothing else", () => {
  const cases = [
    ["plain AB0.GRP", "plain AB0.GRP"],
    ["ctl\x01\x1b.GRP", "ctl\\x01\\x1B.GRP"],
    ["tab\there", "tab\\x09here"],
    ["del\x7f", "del\\x7F"],
    ["a\\b", "a\\\\b"],
    ["\\x41 is no escape", "\\\\x41 is no escape"],
    ["Änders ½°", "Änders ½°"],
  ];
  for (const [text, shown] of cases) assert.equal(shownText(text), shown, JSON.stringify(text));
});

it("escapes what turns the text around or hides where it stands as \\xHH of its bytes", () => {
  const cases = [
    // A right-to-left override: the name would read "reporttxt.pdf".
    ["report\u202efdp.txt", "report\\xE2\\x80\\xAEfdp.txt"],
    ["\u200e\u200f", "\\xE2\\x80\\x8E\\xE2\\x80\\x8F"],
    ["\u202a\u202b\u202c\u202d", "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD"],
    ["\u2066\u2067\u2068\u2069", "\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9"],
    ["a\u200bb\u200cc\u200dd", "a\\xE2\\x80\\x8Bb\\xE2\\x80\\x8Cc\\xE2\\x80\\x8Dd"],
    ["word\u2060joiner", "word\\xE2\\x81\\xA0joiner"],
    ["\ufeffAB0.GRP", "\\xEF\\xBB\\xBFAB0.GRP"],
    // The control characters past 0x7F, as grpview shows them in a name.
    ["c1\u009b31m", "c1\\xC2\\x9B31m"],
    ["next\u0085line", "next\\xC2\\x85line"],
    // Their neighbours are seen, and stay.
    ["\u200a\u2010\u2029\u202f\u205f\u2061\u2065\u206a\ufefe\u00a0",
      "\u200a\u2010\u2029\u202f\u205f\u2061\u2065\u206a\ufefe\u00a0"],
    ["€ 😀", "€ 😀"],
  ];
  for (const [text, shown] of cases) assert.equal(shownText(text), shown, JSON.stringify(text));
});
