// The console's screen under node: the programs' bytes as a terminal shows them, CR back
// to the start of the line, LF to the next, however the bytes come in.
import assert from "node:assert/strict";
import { it } from "node:test";

import { clearScreen, newScreen, takeOutput } from "./console_screen.js";

const bytes = (text) => Uint8Array.from(text, (character) => character.charCodeAt(0));

function screenOf(...pieces) {
  const screen = newScreen();
  for (const piece of pieces) {
    screen.incoming.push(bytes(piece));
    takeOutput(screen);
  }
  return screen.lines.join("\n");
}

it("writes over a line after each CR, and starts a new one after each LF", () => {
  const cases = [
    [["abc"], "abc"],
    [["abc\rX"], "Xbc"],
    [["abc\r\n"], "abc\n"],
    [["Lines read: 1\rLines read: 20\rLines read: 300\r\n"], "Lines read: 300\n"],
    // A shorter piece after a longer one leaves the longer one's end.
    [["counting 1000\r99\r7"], "79unting 1000"],
    [["abcdef\rxy\rz\n"], "zycdef\n"],
    [["one\ntwo\r2\nthree"], "one\n2wo\nthree"],
    // However the bytes are cut into frames, the screen is the same.
    [["ab", "c\r", "X", "\n", "d"], "Xbc\nd"],
    [["12345\r", "ab\r", "c"], "cb345"],
    // Code page 437 bytes as their characters.
    [["\x8enders \xab\r\n"], "Änders ½\n"],
  ];
  for (const [pieces, shown] of cases) {
    assert.equal(screenOf(...pieces), shown, JSON.stringify(pieces));
  }
});

it("takes all that came in at once, and starts afresh when cleared", () => {
  const screen = newScreen();
  for (const piece of ["Lines read: 1\r", "Lines read: 2\r", "Lines read: 30\r\ndone"]) {
    screen.incoming.push(bytes(piece));
  }
  takeOutput(screen);
  assert.deepEqual(screen.lines, ["Lines read: 30", "done"]);
  assert.deepEqual(screen.incoming, []);
  screen.incoming.push(bytes("left over"));
  clearScreen(screen);
  takeOutput(screen);
  assert.deepEqual(screen.lines, [""]);
  screen.incoming.push(bytes("new\rN"));
  takeOutput(screen);
  assert.deepEqual(screen.lines, ["New"]);
});
