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
