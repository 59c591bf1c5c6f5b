// The run's end under node: the meaning said beside the exit status, in the README's
// words, from the status and what the run wrote.
import assert from "node:assert/strict";
import { it } from "node:test";

import { endMeaning } from "./run_end.js";

it("says what each end means: a conversion, a report, a wrong argument, a runtime stop", () => {
  const prompts = "ASCII input file name: list.txt\r\nGroup ID [up to 5 letters]: ab\r\n";
  const cases = [
    [0, `${prompts}Groups written: 1\r\n`, "", "Exit status 0: the list was converted."],
    [1, `${prompts}Dos Error  2, while Opening Ascii File.\r\n\r\n`, "",
      "Exit status 1: the report above says what failed: no such list (or no such folder " +
      "in its name)."],
    [1, `${prompts}Problem 1104: List line 2 is not UTF-8.\n`, "",
      "Exit status 1: the report above says what failed: with --utf8, bytes among the first " +
      "47 characters of line 2 are not UTF-8."],
    [1, `${prompts}Problem 1104: List line 3 is not UTF-16.\n`, "",
      "Exit status 1: the report above says what failed: in a UTF-16 list, line 3 holds half " +
      "a character (a lone surrogate, or a last byte alone)."],
    [1, `${prompts}Problem 1105: List line 12345 holds a character code page 437 lacks.\n`, "",
      "Exit status 1: the report above says what failed: with --utf8 or UTF-16, one of the " +
      "first 47 characters of line 12345 has no code page 437 byte."],
    // A report the page has no words for is named by the console above it.
    [1, `${prompts}Something else went wrong.\r\n`, "",
      "Exit status 1: the report above says what failed."],
    [2, "", "asc2grp: unknown option --x\n", "Exit status 2: a wrong argument."],
    [161, prompts, "Runtime error 161 at 0001:0001.\n",
      "Exit status 161: a runtime stop, read fault, in reading the list."],
    [101, prompts, "Runtime error 101 at 0002:0001.\n",
      "Exit status 101: a runtime stop, disk full, in writing a group file's entries."],
    [150, prompts, "Runtime error 150 at 0009:0009.\n",
      "Exit status 150: a runtime stop, write-protected."],
    [77, prompts, "", "Exit status 77: a runtime stop, a code of its own."],
  ];
  for (const [status, output, errors, said] of cases) {
    assert.equal(endMeaning(status, output, errors), said, `${status} ${output}${errors}`);
  }
});
