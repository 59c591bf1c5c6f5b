// The page's one state. Every view is drawn from it alone, and owns nothing of its own: a
// handler changes it and asks for a draw of the views it changed, and the views asked for
// are drawn once, together, at the end of the handler's task. Nothing here touches the
// page.

import { newScreen } from "./console_screen.js";
import { isGroupFile } from "./folder_names.js";

export const state = {
  // The programs are compiled: a run may start.
  ready: false,
  // The few lines for a newcomer are open; `kept` when the browser keeps how they were left.
  about: { open: true, kept: false },
  folder: {
    // The folder as the worker last listed it, in its order: { name, size, entries, made,
    // id, version, changed, content }, each name a folder name (names.js); a list changed
    // on disk since it was added has its size on disk now, or null where the browser does
    // not tell it.
    files: [],
    // The content of each file as the page was last sent it: a File, or the bytes a run
    // wrote, by the file's id.
    contents: new Map(),
    // What the folder's status line says.
    says: "",
    // The short names given at the last add, each { long, short } (text), with a way to
    // keep the long one.
    offers: [],
    // The files whose row holds a field for a new name in place of its name.
    renaming: new Set(),
    // The item of the folder's grid that takes Tab, { name, column }: its file and its
    // place in the row (0 the name, then the row's buttons).
    stop: null,
    // The indexes of the groups of rows near the visible part of the folder, as the
    // browser last said.
    inSight: new Set(),
  },
  run: {
    running: false,
    // The "UTF-8 list" switch is on; the end of the last run offered it.
    utf8: false,
    offered: false,
    // What the status beside the Run button says, the lines read so far, and the last
    // run's exit status (null while a run goes, or before any).
    status: "",
    progress: "",
    exitStatus: null,
    // The hints the last run wrote on standard error, each a line of its own words.
    hints: [],
    // How many times the person has typed into the first answer: an add fills it only
    // when this is as it was when the add began.
    nameTyped: 0,
    // What became of the adds that waited for the run's end.
    afterRun: [],
  },
  // The console's screen (console_screen.js); `pending` while its draw waits for a frame.
  screen: { ...newScreen(), pending: false },
  viewer: {
    // The file shown, { name, id, version, content, file: grpview's JSON of it }, or null.
    shown: null,
    // Counts the openings and the closes, so that only the last one asked is shown.
    openings: 0,
    // Why the file shown could not be saved as a list.
    refused: "",
  },
  // "id.version" of each file downloaded as it then was (stampOf).
  downloaded: new Set(),
  // How deep within the page files are dragged: the page is marked while they are over it.
  dragDepth: 0,
  // What the next draw is asked to do once: move focus ({ view, on, ... }, drawn by that
  // view), fill the answers ({ name?, id?, replacing? }), hand files to the browser's
  // downloads ({ bytes, name, type }).
  focus: null,
  fill: null,
  saves: [],
};

export const fileNamed = (state, name) => state.folder.files.find((file) => file.name === name);

// Each download notes the version of each file it took, so that the group files a run made
// or wrote to since they were last downloaded are not left behind without a word.
export const stampOf = (file) => `${file.id}.${file.version}`;

// Leaving the page ends the folder: a group file a run made or wrote to and not downloaded
// as it is now is lost. A file the person added is theirs already.
export function notDownloaded(state) {
  return state.folder.files.some((file) => file.made && isGroupFile(file.name) &&
    !state.downloaded.has(stampOf(file)));
}

// The views, by name, in the order they are drawn: each a function of the state.
const views = new Map();
const asked = new Set();

export function drawViewsWith(drawings) {
  for (const [name, draw] of Object.entries(drawings)) views.set(name, draw);
}

// Asks for the views `names` to be drawn at the end of the task: a handler's changes are
// all drawn at once, and each view only once.
export function askForDraw(...names) {
  if (asked.size === 0) queueMicrotask(drawAsked);
  for (const name of names) asked.add(name);
}

// Asks `view` to move focus to what `target` names there, at its next draw.
export function askForFocus(view, target) {
  state.focus = { view, ...target };
  askForDraw(view);
}

// Asks for the answers to be filled in: the first `name` (only where it is `replacing`,
// when that is given), the second `id`.
export function askForFill(fill) {
  state.fill = { ...state.fill, ...fill };
  if (fill.name !== undefined) state.fill.replacing = fill.replacing;
  askForDraw("run");
}

export function askForSave(bytes, name, type = "application/octet-stream") {
  state.saves = [...state.saves, { bytes, name, type }];
  askForDraw("downloads");
}

function drawAsked() {
  const focus = state.focus;
  const fill = state.fill;
  const saves = state.saves;
  const drawing = new Set(asked);
  asked.clear();
  for (const [name, draw] of views) {
    if (drawing.has(name)) draw(state);
  }
  // What was asked once is done; a draw's own events may have asked anew.
  if (state.focus === focus) state.focus = null;
  if (state.fill === fill) state.fill = null;
  if (state.saves === saves) state.saves = [];
}
