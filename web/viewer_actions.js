// What the person and the folder's changes do to the viewer: a file opened, the viewer
// closed, the file shown followed through a run, an add or a rename, and saved as a list.

import { cp437ToText } from "./cp437.js";
import { nameToBytes } from "./names.js";
import { askForDraw, askForFocus, askForSave, fileNamed, state } from "./state.js";
import { workers } from "./workers.js";

function viewerRun(args, file) {
  return workers.viewer.ask({ type: "view", args, name: file.name, content: file.content });
}

// Shows the file `name` of the folder; `quietly` when it follows a change, so that focus
// stays where the person is.
export async function openInViewer(name, quietly = false) {
  const file = fileNamed(state, name);
  if (!file) return;
  const opening = ++state.viewer.openings;
  // "--" first: a name may start with "-", as the identifier "--ab" makes "--AB0.GRP".
  const result = await viewerRun(["--json", "--", nameToBytes(name)], file);
  if (opening !== state.viewer.openings || result.failure || result.output.length === 0) return;
  const shown = JSON.parse(new TextDecoder().decode(result.output)).files[0];
  state.viewer.shown = { name, id: file.id, version: file.version, content: file.content,
    file: shown };
  state.viewer.refused = "";
  askForDraw("viewer");
  if (!quietly) askForFocus("viewer", { on: "title" });
}

// Closes the viewer, and an answer on its way to it is not shown. Focus the viewer held
// goes to the Open button of the file it showed, or to the folder's stop for Tab when that
// file is gone.
export function closeViewer() {
  const name = state.viewer.shown?.name;
  state.viewer.shown = null;
  ++state.viewer.openings;
  askForDraw("viewer");
  askForFocus("folder", fileNamed(state, name) ? { on: "item", name, column: 1, from: "viewer" } :
    { on: "stop", from: "viewer" });
}

// After each change of the folder: the file shown, under its name now, as it is now; in
// its place a file added under its name; nothing when it is gone.
export function followInViewer() {
  const { shown } = state.viewer;
  if (!shown) return;
  const same = state.folder.files.find((file) => file.id === shown.id);
  if (same) {
    if (same.name !== shown.name || same.version !== shown.version) {
      openInViewer(same.name, true);
    }
    return;
  }
  if (fileNamed(state, shown.name)) {
    openInViewer(shown.name, true);
  } else {
    closeViewer();
  }
}

// Saves the list of the file as the viewer shows it, in UTF-8 when `utf8`.
export async function saveAsList(utf8) {
  const { shown } = state.viewer;
  if (!shown) return;
  const result = await viewerRun(["--list", ...(utf8 ? ["--utf8"] : []), "--",
    nameToBytes(shown.name)], shown);
  if (result.failure || result.status !== 0) {
    state.viewer.refused = result.failure ?? new TextDecoder().decode(result.errors).trim();
    askForDraw("viewer");
    return;
  }
  askForSave(result.output, cp437ToText(shown.name).replace(/\.GRP$/i, "") + ".txt",
    "text/plain");
}
