// What the person and the folder's worker do to the folder: its listings, adds, renames,
// moves within its grid, drags over the page. Each changes the state and asks for a draw.

import { cp437ToText, shownText } from "./cp437.js";
import {
  baseName, folderName, isGroupFile, namesForAdding, shownName,
} from "./folder_names.js";
import { gridMove } from "./grid.js";
import { askForDraw, askForFill, askForFocus, state } from "./state.js";
import { followInViewer } from "./viewer_actions.js";
import { workers } from "./workers.js";

export function sayInFolder(text) {
  state.folder.says = text;
  askForDraw("folder");
}

// The folder as the worker lists it after each change. Each listing holds the content of
// the files changed since the last one; a field for a new name and the stop for Tab go
// with their file, and the stop passes to the first file.
export function takeListing(listing) {
  const { folder } = state;
  for (const file of listing) {
    if (file.content === undefined) {
      file.content = folder.contents.get(file.id);
    } else {
      folder.contents.set(file.id, file.content);
    }
  }
  const ids = new Set(listing.map((file) => file.id));
  for (const id of folder.contents.keys()) {
    if (!ids.has(id)) folder.contents.delete(id);
  }
  folder.files = listing;
  const names = new Set(listing.map((file) => file.name));
  for (const name of folder.renaming) {
    if (!names.has(name)) folder.renaming.delete(name);
  }
  if (!names.has(folder.stop?.name)) {
    folder.stop = listing.length > 0 ? { name: listing[0].name, column: 0 } : null;
  }
  askForDraw("folder", "downloads");
  followInViewer();
}

// Adds `files` (File objects, picked or dropped) to the folder, each under its base name,
// a list whose name the program cannot be given under a short name that it can. `at` is
// when the person added them: during a run the worker takes them at the run's end, and a
// file the run wrote after `at` stays, as the later write.
export async function addFiles(files, at = performance.timeOrigin + performance.now()) {
  if (files.length === 0) return;
  const { run } = state;
  // What the person types into the first answer while the add goes is theirs to keep.
  const typed = run.nameTyped;
  const names = namesForAdding(files.map((file) => file.name),
    state.folder.files.map((file) => file.name));
  const adding = [];
  const offers = [];
  const nameless = [];
  files.forEach((file, i) => {
    if (names[i] === null) {
      nameless.push(file.name);
      return;
    }
    const { base, name, offered } = names[i];
    if (offered) offers.push({ long: base, short: cp437ToText(name) });
    adding.push({ name, file });
  });
  const told = [];
  if (nameless.length > 0) {
    told.push(`Not added, as no file can be named so: ${nameless.map((name) =>
      `"${shownText(name)}"`).join(", ")}.`);
  }
  const waited = run.running && adding.length > 0;
  if (waited) {
    const shown = adding.map(({ name }) => shownName(name)).join(", ");
    sayInFolder([...run.afterRun, ...told, `Adding waits for the run's end: ${shown}.`].join(" "));
  }
  state.folder.offers = [];
  askForDraw("folder");
  const answer = await workers.folder.ask({ type: "add", files: adding, at });
  state.folder.offers = offers;
  const kept = new Set(answer.kept);
  if (kept.size > 0) {
    told.push(`Not added, as the run wrote them after they were added: ` +
      `${[...kept].map(shownName).join(", ")}.`);
  }
  const added = adding.filter(({ name }) => !kept.has(name));
  if (waited && added.length > 0) {
    told.push(`Added after the run's end: ${added.map(({ name }) => shownName(name)).join(", ")}.`);
  }
  // What became of every add that waited for the same run is said together.
  if (waited) {
    run.afterRun.push(...told);
    sayInFolder(run.afterRun.join(" "));
  } else {
    sayInFolder(told.join(" "));
  }
  const list = adding.find(({ name }) => !isGroupFile(name) && !kept.has(name));
  if (list && run.nameTyped === typed) askForFill({ name: cp437ToText(list.name) });
}

// Renames the file `from` to the base name of `text`; false, said in the folder, when that
// is no name or the name of another file.
export async function renameFile(from, text) {
  const base = baseName(text);
  if (base === "") {
    sayInFolder(`No file can be named ${shownText(text)}.`);
    return false;
  }
  const to = folderName(base);
  if (state.run.running) sayInFolder(`Renaming waits for the run's end: ${shownName(from)}.`);
  const answer = await workers.folder.ask({ type: "rename", from, to });
  if (answer.refused === "taken") {
    sayInFolder(`${shownName(to)} is the name of another file in the folder.`);
    return false;
  }
  if (answer.refused === "gone") {
    sayInFolder(`${shownName(from)} is no longer in the folder.`);
    return false;
  }
  sayInFolder(from === to ? "" : `${shownName(from)} is now ${shownName(to)}.`);
  // The first answer that named the file names it still.
  askForFill({ name: cp437ToText(to), replacing: cp437ToText(from) });
  return true;
}

export function useAsList(name) {
  askForFill({ name: cp437ToText(name) });
  askForFocus("run", { on: "answer-id" });
}

// The name in the row of `name` becomes a field for the file's new name.
export function startRename(name) {
  state.folder.renaming.add(name);
  askForFocus("folder", { on: "new-name", name, select: true });
}

// The field is left as it was: the row shows the name again, and focus is on its Rename.
export function endRename(name) {
  state.folder.renaming.delete(name);
  askForFocus("folder", { on: "item", name, column: 3 });
}

// The field's name given: the file renamed, focus on its row's Rename; or, refused, the
// field keeps focus for another name.
export async function renameFromField(name, text) {
  if (!(await renameFile(name, text))) {
    askForFocus("folder", { on: "new-name", name });
    return;
  }
  state.folder.renaming.delete(name);
  askForFocus("folder", { on: "item", name: folderName(baseName(text)), column: 3 });
}

export async function keepLongName(index) {
  const offer = state.folder.offers[index];
  if (!offer) return;
  if (await renameFile(folderName(offer.short), offer.long)) {
    state.folder.offers = state.folder.offers.filter((each) => each !== offer);
    askForDraw("folder");
  }
}

// Moves focus within the folder's grid by `key` from the item `column` of the row of
// `name`, whose row has `columns` items; false for a key the grid leaves to the browser.
export function moveInGrid(key, ctrl, name, column, columns) {
  const { files } = state.folder;
  const row = files.findIndex((file) => file.name === name);
  const to = gridMove(key, ctrl, { row, column }, files.length, columns);
  if (!to) return false;
  askForFocus("folder", { on: "item", name: files[to.row].name, column: to.column });
  return true;
}

// The item last moved to in the grid takes Tab.
export function gridStopMoved(name, column) {
  const { stop } = state.folder;
  if (stop?.name === name && stop.column === column) return;
  state.folder.stop = { name, column };
  askForDraw("folder");
}

// The groups of the folder's rows that came into sight or left it: those in sight hold
// their rows.
export function groupsSeen(changes) {
  const { inSight } = state.folder;
  let changed = false;
  for (const change of changes) {
    changed ||= change.inSight !== inSight.has(change.index);
    if (change.inSight) {
      inSight.add(change.index);
    } else {
      inSight.delete(change.index);
    }
  }
  if (changed) askForDraw("folder");
}

export function dragEntered() {
  state.dragDepth += 1;
  askForDraw("drops");
}

export function dragLeft() {
  state.dragDepth = Math.max(0, state.dragDepth - 1);
  askForDraw("drops");
}

export function dropped() {
  state.dragDepth = 0;
  askForDraw("drops");
}
