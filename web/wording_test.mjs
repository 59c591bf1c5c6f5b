// The page's own words under node: sizes and counts as the folder and the run show them,
// the viewer's verdict from grpview's JSON, and the program's hints among its other lines.
import assert from "node:assert/strict";
import { it } from "node:test";

import { entriesText, hintsOf, linesText, sizeText, verdictText } from "./wording.js";

it("writes sizes, counts and entry counts as the folder and the run show them", () => {
  assert.deepEqual([0, 1, 2, 1094, 198198000].map(sizeText),
    ["0 bytes", "1 byte", "2 bytes", "1,094 bytes", "198,198,000 bytes"]);
  assert.deepEqual([0, 1, 99000].map(linesText),
    ["0 lines read", "1 line read", "99,000 lines read"]);
  assert.deepEqual([null, 0, 12, "invalid"].map(entriesText), ["", "0", "12", "invalid"]);
});

it("says the viewer's verdict from grpview's JSON of the file", () => {
  const cases = [
    [{ valid: true, count: 12 }, "Valid: 12 entries."],
    [{ valid: true, count: 1 }, "Valid: 1 entry."],
    [{ valid: true, count: 0 }, "Valid: 0 entries."],
    [{ valid: false, fault: { offset: 100, message: "the file ends inside an entry the header " +
      "counts" } }, "Invalid at byte 100: the file ends inside an entry the header counts."],
    [{ valid: false, fault: { offset: 0, message: "the header counts more than 99 entries" } },
      "Invalid at byte 0: the header counts more than 99 entries."],
    [{ valid: false, fault: { offset: null, message: "Dos Error 5" } },
      "Cannot be read: Dos Error 5."],
  ];
  for (const [shown, said] of cases) assert.equal(verdictText(shown), said);
});

it("takes the program's hints from standard error, each whole, and nothing else", () => {
  const cases = [
    ["", []],
    ["asc2grp: the list looks like UTF-8; asc2grp --utf8 turns its characters into code " +
      "page 437.\n", ["asc2grp: the list looks like UTF-8; asc2grp --utf8 turns its " +
      "characters into code page 437."]],
    // Two hints, with the line ends DOS writes; a runtime stop's line is no hint.
    ["Runtime error 101 at 0002:0001.\r\nasc2grp: AB0.GRP is left incomplete (0 bytes).\r\n" +
      "asc2grp: this folder also holds AB1.GRP, which this run did not make.\r\n",
    ["asc2grp: AB0.GRP is left incomplete (0 bytes).",
      "asc2grp: this folder also holds AB1.GRP, which this run did not make."]],
  ];
  for (const [errors, hints] of cases) assert.deepEqual(hintsOf(errors), hints, errors);
});
