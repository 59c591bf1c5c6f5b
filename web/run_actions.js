// What the person and the programs do to the run: a run of asc2grp with its console, the
// sample tried, the UTF-8 switch, the programs ready.

import { cp437ToText, textToCp437 } from "./cp437.js";
import { clearScreen, takeOutput } from "./console_screen.js";
import { addFiles } from "./folder_actions.js";
import { ListHint, endMeaning } from "./run_end.js";
import { askForDraw, askForFill, askForFocus, state } from "./state.js";
import { NoListNamed, hintsOf, linesText } from "./wording.js";
import { bytesOfPage, workers } from "./workers.js";

// The console's bytes are put into its lines as they come (the worker sends them a few
// times a frame), so that a run's end finds few left to take; the console is drawn at the
// next painting, once for all that came before it.
function showOutput(bytes) {
  const { screen } = state;
  screen.incoming.push(bytes);
  takeOutput(screen);
  if (screen.pending) return;
  screen.pending = true;
  requestAnimationFrame(() => {
    screen.pending = false;
    askForDraw("console");
  });
}

// A run of asc2grp with the `answers` { name, id } as the DOS console hands them, code
// page 437 bytes each ending in a line end.
export async function runConverter(answers) {
  const { run } = state;
  if (run.running) return;
  const name = answers.name.replace(/[\r\n]/g, "");
  // An empty first answer would read a list typed at the console, which the page has no
  // way to type: the run would convert an empty list and call it a success.
  if (name === "") {
    run.status = NoListNamed;
    askForDraw("run");
    askForFocus("run", { on: "answer-name" });
    return;
  }
  run.running = true;
  run.afterRun = [];
  run.exitStatus = null;
  // The start and the end of a run are announced; the lines read so far are there to be
  // read, not announced at every change.
  run.status = "Running…";
  run.progress = "";
  run.hints = [];
  clearScreen(state.screen);
  askForDraw("run", "console");
  const input = new Uint8Array([
    ...textToCp437(name), 0x0a,
    ...textToCp437(answers.id.replace(/[\r\n]/g, "")), 0x0a]);
  let output = "";
  let errors = "";
  const answer = await workers.folder.ask(
    { type: "run", program: "asc2grp", args: run.utf8 ? ["--utf8"] : [], input }, {
      onOutput(stream, bytes) {
        if (stream === "stderr") {
          errors += cp437ToText(bytes);
        } else {
          output += cp437ToText(bytes);
        }
        showOutput(bytes);
      },
      onProgress(progress) {
        run.progress = linesText(progress.linesRead);
        askForDraw("run");
      },
    });
  takeOutput(state.screen);
  run.running = false;
  run.progress = "";
  askForDraw("run", "console");
  // Focus goes where the run's end is said, or to the switch the end offers, if the run
  // took it.
  if (answer.failure) {
    run.status = `Ended by the browser: ${answer.failure}`;
    askForFocus("run", { on: "run-status", onlyIfLost: true });
    return;
  }
  run.exitStatus = answer.status;
  run.status = endMeaning(answer.status, output, errors);
  // The program's hint says the list looks like UTF-8: the switch that follows it is offered.
  run.offered = errors.includes(ListHint) && !run.utf8;
  run.hints = hintsOf(errors);
  askForFocus("run", { on: run.offered ? "utf8" : "run-status", onlyIfLost: true });
}

// The README's sample list, added to the folder and converted with the identifier ab.
export async function trySample() {
  const bytes = await bytesOfPage("sample-list", "../examples/phone.txt");
  await addFiles([new File([bytes], "phone.txt", { type: "text/plain" })]);
  const answers = { name: "phone.txt", id: "ab" };
  askForFill(answers);
  return runConverter(answers);
}

export function nameTyped() {
  state.run.nameTyped += 1;
}

export function utf8Switched(on) {
  state.run.utf8 = on;
  state.run.offered = false;
  askForDraw("run");
}

export function skipToConsole() {
  askForFocus("run", { on: "run-title" });
}

export function programsReady() {
  state.ready = true;
  askForDraw("run");
}
