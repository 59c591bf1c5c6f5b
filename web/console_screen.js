// The console's screen: the programs' bytes as code page 437 characters in lines, CR back
// to the start of the line, LF to the next, as a terminal shows them. Plain functions of
// the screen, which the console's view draws.

import { cp437ToText } from "./cp437.js";

// `lines` as shown, the cursor's `column` on the last one, and the bytes `incoming` that
// are not in the lines yet.
export function newScreen() {
  return { lines: [""], column: 0, incoming: [] };
}

export function clearScreen(screen) {
  screen.lines = [""];
  screen.column = 0;
  screen.incoming = [];
}

// Writes `piece` (no CR, no LF) over the line from the cursor on.
function overwrite(line, column, piece) {
  return line.slice(0, column) + piece + line.slice(column + piece.length);
}

// Puts the bytes that came in since the last call into the lines, all at once: a run's
// frames are taken together at the next painting, not one by one as they come.
export function takeOutput(screen) {
  if (screen.incoming.length === 0) return;
  const all = new Uint8Array(screen.incoming.reduce((sum, bytes) => sum + bytes.length, 0));
  let at = 0;
  for (const bytes of screen.incoming) {
    all.set(bytes, at);
    at += bytes.length;
  }
  screen.incoming = [];
  const text = cp437ToText(all);
  for (let from = 0; ;) {
    const lineEnd = text.indexOf("\n", from);
    writeLinePart(screen, text, from, lineEnd < 0 ? text.length : lineEnd);
    if (lineEnd < 0) break;
    screen.lines.push("");
    screen.column = 0;
    from = lineEnd + 1;
  }
}

// Writes text[from, to), which holds no LF, on the last line from the cursor. Its pieces
// are found by their CRs' places, not cut out: a run's counters are thousands of them.
function writeLinePart(screen, text, from, to) {
  const last = screen.lines.length - 1;
  const lastReturn = to > from ? text.lastIndexOf("\r", to - 1) : -1;
  if (lastReturn < from) {
    screen.lines[last] = overwrite(screen.lines[last], screen.column, text.slice(from, to));
    screen.column += to - from;
    return;
  }
  const firstReturn = text.indexOf("\r", from);
  const line = overwrite(screen.lines[last], screen.column, text.slice(from, firstReturn));
  // After each CR the next piece is written from the line's start: what stays of the line
  // is the last piece, then what a longer one before it left beyond.
  let shown = text.slice(lastReturn + 1, to);
  screen.column = shown.length;
  for (let end = lastReturn; end > firstReturn;) {
    const start = text.lastIndexOf("\r", end - 1);
    if (end - start - 1 > shown.length) shown += text.slice(start + 1 + shown.length, end);
    end = start;
  }
  screen.lines[last] = shown + line.slice(shown.length);
}
