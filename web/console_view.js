// The console: the screen of the last run (state.screen), the programs' own bytes.

import { $ } from "./dom.js";

// The console's lines go to the screen in blocks of this many; a block the program has
// left behind is not written again, and one out of sight is not laid out (the style sheet
// says so), so a long run's console costs no more to show at its end than at its start.
const BlockLines = 200;

export function drawConsole(state) {
  const shown = $("console");
  const { lines } = state.screen;
  const blocks = Math.max(1, Math.ceil(lines.length / BlockLines));
  const drawn = shown.children;
  // The blocks before the last one drawn are as they were: the program only ever changes
  // its last line, and a new run's screen, cleared, is drawn at once, in one block.
  let from = Math.max(0, drawn.length - 1);
  if (drawn.length > blocks) {
    while (drawn.length > blocks) drawn[drawn.length - 1].remove();
    from = 0;
  }
  while (drawn.length < blocks) shown.append(document.createElement("div"));
  // A block's text ends in the line end that joins it to the next.
  for (; from < blocks; ++from) {
    const text = lines.slice(from * BlockLines, (from + 1) * BlockLines).join("\n") +
      (from < blocks - 1 ? "\n" : "");
    if (drawn[from].textContent !== text) drawn[from].textContent = text;
    // A full block is laid out only when in sight; the last one always is.
    drawn[from].classList.toggle("left-behind", from < blocks - 1);
  }
  // The console follows its last line. Asked where that is outside a frame, the browser
  // would lay the whole page out there and then, so it is asked in the next frame, which
  // lays it out anyway.
  requestAnimationFrame(() => {
    shown.scrollTop = shown.scrollHeight;
  });
}
