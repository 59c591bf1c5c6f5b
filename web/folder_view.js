// The folder: its table of files (state.folder.files), what it says, the short names it
// gave, and the empty folder's note. The table is a grid, one stop for Tab (the ARIA grid
// pattern, with a roving tabindex): the arrow keys move within it, from a row's name to
// its buttons and from row to row, and Tab leaves it; the item that takes Tab is
// state.folder.stop, and every other is passed over.

import { cp437ToText, shownText } from "./cp437.js";
import { $, byId, showText } from "./dom.js";
import { ProgramNameLength, isGroupFile, shownName } from "./folder_names.js";
import { gridRowCount, gridRowIndex } from "./grid.js";
import { entriesText, sizeText } from "./wording.js";

// The folder's rows go in groups of this many, one table body each. The style sheet lays
// a new group out only while it is in sight, and one marked `laid-out` always: a screen
// reader is given only the rows the browser has laid out, and reads every row of the
// folder in browse mode. A draw places at once the rows of the groups in sight, and the
// others in the tasks after the next frame, ten groups a task; then the groups not laid
// out yet are, 500 rows a frame: the exit status and the rows in sight are drawn first,
// whatever the folder holds, and no frame lays out a thousand rows (a browser takes about
// a tenth of a millisecond a row, some 40 ms for 500). Each frame that lays rows out has
// a cost of its own beside theirs: a thousand rows took 5 frames of 200 in 145 ms after
// the exit status in Chromium, and take 2 frames of 500 in about 110. The table is
// aria-busy until every row is in its place and laid out.
const FolderGroupRows = 20;
const GroupsATask = 10;
const GroupsLaidOutAFrame = 25;

// The browser's word on which groups are near the folder's visible part, and the channel
// that runs the placing of the other groups in tasks of their own.
let sightWatch = null;
const placeLater = new MessageChannel();

// A row of the table is kept while its file is in the folder, and only its size and entry
// count are written anew: a run over a thousand group files makes the same thousand again.
// Each row carries the file it was last drawn from (`row.file`), as its heading carries
// the name shown.
function drawnRows(table) {
  const rows = new Map();  // folder name -> row
  for (const group of table.tBodies) {
    for (const row of group.rows) rows.set(row.file.name, row);
  }
  return rows;
}

function button(text, label) {
  const element = document.createElement("button");
  element.type = "button";
  element.textContent = text;
  element.setAttribute("aria-label", label);
  return element;
}

// The row's buttons, in their order: each its text, its label, and the action a click on
// it is.
function rowButtons(name) {
  const shown = shownName(name);
  return [
    isGroupFile(name) ? ["Open", `Open ${shown} in the viewer`, "openInViewer"] :
      ["Use", `Use ${shown} as the list`, "useAsList"],
    ["Download", `Download ${shown}`, "download"],
    ["Rename", `Rename ${shown}`, "startRename"],
  ];
}

function folderRow(name) {
  const shown = shownName(name);
  const row = document.createElement("tr");
  row.dataset.file = shown;
  const heading = document.createElement("th");
  heading.scope = "row";
  heading.tabIndex = -1;
  heading.textContent = shown;
  const actions = document.createElement("td");
  actions.className = "actions";
  actions.append(...rowButtons(name).map(([text, label]) => button(text, label)));
  actions.lastChild.dataset.testid = "rename";
  for (const item of actions.children) item.tabIndex = -1;
  row.append(heading, document.createElement("td"), document.createElement("td"), actions);
  return row;
}

// The items of a row that the grid moves between: its name, then its buttons.
function rowItems(row) {
  return [row.cells[0], ...row.cells[3].querySelectorAll("button")];
}

// Whether the group `index` holds the rows of its files, drawn from the files as listed.
function groupInPlace(files, table, index) {
  const group = table.tBodies[index];
  const start = index * FolderGroupRows;
  const end = Math.min(files.length, start + FolderGroupRows);
  for (let i = start; i < end; ++i) {
    if (group.rows[i - start]?.file !== files[i]) return false;
  }
  return true;
}

// Puts the rows of group `index` in their places, making those not made yet: the i-th row
// goes into group i / FolderGroupRows, and only a row that is not there yet moves (a run's
// listings add files at the end).
function placeGroup(files, table, rows, index) {
  const group = table.tBodies[index];
  const start = index * FolderGroupRows;
  files.slice(start, start + FolderGroupRows).forEach((file, i) => {
    let row = rows.get(file.name);
    if (!row) {
      row = folderRow(file.name);
      rows.set(file.name, row);
    }
    const place = group.rows[i] ?? null;
    if (place !== row) group.insertBefore(row, place);
    const rowIndex = String(gridRowIndex(start + i));
    if (row.getAttribute("aria-rowindex") !== rowIndex) row.setAttribute("aria-rowindex", rowIndex);
    row.file = file;
    const size = file.size === null ? SizeNotTold : sizeText(file.size);
    const entries = entriesText(file.entries);
    if (row.cells[1].textContent !== size) row.cells[1].textContent = size;
    if (row.cells[2].textContent !== entries) row.cells[2].textContent = entries;
  });
}

function placeWithItsGroup(files, table, rows, name) {
  const index = Math.floor(files.findIndex((file) => file.name === name) / FolderGroupRows);
  if (index >= 0 && !groupInPlace(files, table, index)) placeGroup(files, table, rows, index);
}

function groupsLeft(files, table) {
  const groups = Math.ceil(files.length / FolderGroupRows);
  for (let index = 0; index < groups; ++index) {
    if (!groupInPlace(files, table, index)) return true;
  }
  return false;
}

// The rows not in their places yet, a few groups a task; then the groups beyond the last
// one's, which hold none, go; then the groups not laid out yet are marked, a few for each
// frame, the next few after that frame.
function placeSomeGroups(state) {
  const { files } = state.folder;
  const table = $("folder");
  const rows = drawnRows(table);
  const groups = Math.ceil(files.length / FolderGroupRows);
  for (let index = 0, placed = 0; index < groups && placed < GroupsATask; ++index) {
    if (groupInPlace(files, table, index)) continue;
    placeGroup(files, table, rows, index);
    placed += 1;
  }
  if (groupsLeft(files, table)) {
    placeLater.port2.postMessage(null);
    return;
  }
  for (const group of [...table.tBodies].slice(groups)) {
    sightWatch?.unobserve(group);
    group.remove();
  }
  const notLaidOut = [...table.tBodies].filter((group) => !group.classList.contains("laid-out"));
  if (notLaidOut.length > 0) {
    for (const group of notLaidOut.slice(0, GroupsLaidOutAFrame)) group.classList.add("laid-out");
    requestAnimationFrame(() => placeLater.port2.postMessage(null));
    return;
  }
  table.removeAttribute("aria-busy");
  drawStop(state, table, drawnRows(table));
}

// The item that takes Tab: the stop's, once its row is drawn.
function drawStop(state, table, rows) {
  const { stop } = state.folder;
  const row = stop ? rows.get(stop.name) : undefined;
  const wanted = row ? rowItems(row)[stop.column] ?? row.cells[0] : null;
  const current = table.querySelector('[tabindex="0"]');
  if (current === wanted) return;
  if (current) current.tabIndex = -1;
  if (wanted) wanted.tabIndex = 0;
}

// A field for the file's new name in place of its name: Enter renames the file, Escape
// leaves it as it was.
function renameForm(name) {
  const form = document.createElement("form");
  const input = document.createElement("input");
  input.value = cp437ToText(name);
  input.autocomplete = "off";
  input.spellcheck = false;
  input.setAttribute("aria-label", `New name for ${shownName(name)}`);
  input.dataset.testid = "new-name";
  form.append(input);
  return form;
}

function drawRenaming(state, table, rows) {
  const { renaming } = state.folder;
  for (const form of table.querySelectorAll("tbody form")) {
    const row = form.closest("tr");
    if (!renaming.has(row.file.name)) row.cells[0].textContent = shownName(row.file.name);
  }
  for (const name of renaming) {
    const heading = rows.get(name)?.cells[0];
    if (heading && !heading.querySelector("form")) heading.replaceChildren(renameForm(name));
  }
}

// The size of a list changed on disk since it was added, where the browser does not tell
// its size now.
const SizeNotTold = "changed on disk";

// The sentence on a list changed on disk since it was added, with its button, which opens
// the browser's picker to add it again.
function changedText(name) {
  return `${shownName(name)} changed on disk since it was added: add it again, so that a ` +
    `run reads it as it is now. `;
}

function drawChanged(state) {
  const box = byId("changed-lists");
  const changed = state.folder.files.filter((file) => file.changed).map((file) => file.name);
  if (box.children.length === changed.length &&
    changed.every((name, i) => box.children[i].file === name)) return;
  box.replaceChildren(...changed.map((name) => {
    const said = document.createElement("p");
    said.dataset.testid = "changed-on-disk";
    said.file = name;
    const again = button(`Add ${shownName(name)} again`, `Add ${shownName(name)} again`);
    said.append(changedText(name), again);
    return said;
  }));
}

function offerText({ long, short }) {
  return `${shownText(long)} is in the folder as ${shownText(short)}: the program ` +
    `takes a name of at most ${ProgramNameLength} characters, all of code page 437. `;
}

// Each short name given, with a way to keep the long one.
function drawOffers(state) {
  const box = byId("short-names");
  const { offers } = state.folder;
  const texts = offers.map((offer) => `${offerText(offer)}Keep ${shownText(offer.long)}`);
  if (box.children.length === texts.length &&
    texts.every((text, i) => box.children[i].textContent === text)) return;
  box.replaceChildren(...offers.map((offer) => {
    const shown = document.createElement("p");
    shown.dataset.testid = "short-name";
    shown.append(offerText(offer),
      button(`Keep ${shownText(offer.long)}`, `Keep the name ${shownText(offer.long)}`));
    return shown;
  }));
}

// Focus goes where it is asked to; `from: "viewer"` only while the viewer holds it, for
// the folder is drawn before the viewer hides.
function drawFolderFocus(state, table, rows) {
  const { focus } = state;
  const { files } = state.folder;
  if (focus?.view !== "folder") return;
  if (focus.from === "viewer" && !byId("viewer-section").contains(document.activeElement)) return;
  if (focus.on === "item" || focus.on === "new-name") {
    placeWithItsGroup(files, table, rows, focus.name);
  }
  const row = rows.get(focus.name);
  if (focus.on === "item" && row) {
    const items = rowItems(row);
    items[Math.min(items.length - 1, focus.column)].focus();
  } else if (focus.on === "new-name" && row) {
    const input = row.cells[0].querySelector("input");
    input?.focus();
    if (focus.select) input?.select();
  } else if (focus.on === "stop") {
    (table.querySelector('tbody [tabindex="0"]') ?? byId("folder-title")).focus();
  }
}

export function drawFolder(state) {
  const { files } = state.folder;
  const table = $("folder");
  const rows = drawnRows(table);
  const names = new Set(files.map((file) => file.name));
  for (const [name, row] of rows) {
    if (!names.has(name)) {
      row.remove();
      rows.delete(name);
    }
  }
  const groups = Math.ceil(files.length / FolderGroupRows);
  while (table.tBodies.length < groups) {
    sightWatch?.observe(table.appendChild(document.createElement("tbody")));
  }
  // The groups in sight now, in order, or the first when none is known to be.
  const inSight = [...state.folder.inSight].filter((index) => index < groups)
    .sort((a, b) => a - b);
  if (inSight.length === 0 && groups > 0) inSight.push(0);
  for (const index of inSight) placeGroup(files, table, rows, index);
  drawRenaming(state, table, rows);
  drawStop(state, table, rows);
  table.setAttribute("aria-rowcount", String(gridRowCount(files.length)));
  const placing = table.tBodies.length > groups || groupsLeft(files, table) ||
    table.querySelector("tbody:not(.laid-out)") !== null;
  if (placing && !table.hasAttribute("aria-busy")) {
    table.setAttribute("aria-busy", "true");
    placeLater.port1.onmessage = () => placeSomeGroups(state);
    requestAnimationFrame(() => placeLater.port2.postMessage(null));
  }
  showText(byId("folder-status"), state.folder.says);
  drawOffers(state);
  drawChanged(state);
  byId("folder-empty").hidden = files.length > 0;
  drawFolderFocus(state, table, rows);
}

// The person's moves in the folder, handed to `actions` by the file they act on.
export function listenFolder(actions) {
  // The picker is emptied once its files are added, so that the same file picked again is
  // a change.
  $("add-files").addEventListener("change", async (event) => {
    await actions.addFiles([...event.target.files]);
    event.target.value = "";
  });
  const table = $("folder");
  const itemOf = (target) => {
    const row = target.closest("tbody tr");
    return row ? { row, column: rowItems(row).indexOf(target) } : null;
  };
  table.addEventListener("click", (event) => {
    const pressed = event.target.closest("td.actions button");
    const row = pressed?.closest("tr");
    if (!row) return;
    const index = [...row.cells[3].children].indexOf(pressed);
    actions[rowButtons(row.file.name)[index][2]](row.file.name);
  });
  table.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && event.target.dataset.testid === "new-name") {
      actions.endRename(event.target.closest("tr").file.name);
      return;
    }
    const item = itemOf(event.target);
    if (!item || item.column < 0) return;  // the field of a rename, say
    if (actions.moveInGrid(event.key, event.ctrlKey, item.row.file.name, item.column,
      rowItems(item.row).length)) {
      event.preventDefault();
    }
  });
  table.addEventListener("focusin", (event) => {
    const item = itemOf(event.target);
    if (item && item.column >= 0) actions.gridStopMoved(item.row.file.name, item.column);
  });
  table.addEventListener("submit", (event) => {
    event.preventDefault();
    const row = event.target.closest("tr");
    actions.renameFromField(row.file.name, event.target.querySelector("input").value);
  });
  // Adding a changed list again is picking it again: the browser lets the page read a
  // file only as the person hands it over. Focus goes to the picker's field first, so it
  // stays there, as after any pick, once the sentence and its button go.
  byId("changed-lists").addEventListener("click", (event) => {
    if (!event.target.closest("button")) return;
    $("add-files").focus();
    $("add-files").click();
  });
  byId("short-names").addEventListener("click", (event) => {
    const offer = event.target.closest("button")?.closest("p");
    if (offer) actions.keepLongName([...offer.parentElement.children].indexOf(offer));
  });
  const box = table.closest(".scroll");
  sightWatch = new IntersectionObserver((seen) => {
    const groups = [...table.tBodies];
    actions.groupsSeen(seen.map((entry) => ({ index: groups.indexOf(entry.target),
      inSight: entry.isIntersecting })).filter(({ index }) => index >= 0));
  }, { root: box, rootMargin: "100% 0px" });
}
