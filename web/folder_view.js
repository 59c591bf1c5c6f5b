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

// The folder's rows go in groups of this many, one table body each, and only the groups
// near the folder's visible part hold theirs, with the groups of the item that takes Tab,
// of the item focus goes to and of each rename going on: a browser takes about a tenth of
// a millisecond to lay a row out, and laying out all the rows of a thousand group files
// took 70 ms after the exit status in Chromium. A group without its rows is as high as
// they are (`away`: the style sheet takes their number, and the height of a row as last
// measured). The table tells assistive technology how many rows it has and each row its
// place among them (aria-rowcount, aria-rowindex), so a screen reader tells a row's place
// among all however few are drawn; the rows a person moves to in the grid, by keyboard or
// by scrolling, are drawn as they come.
const FolderGroupRows = 20;

// The browser's word on which groups are near the folder's visible part.
let sightWatch = null;

// A row drawn is kept while its group holds rows and its file is in the folder, and only
// its size and entry count are written anew: a run over a thousand group files makes the
// same thousand again. Each row carries the file it was last drawn from (`row.file`), as
// its heading carries the name shown.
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

// Puts the rows of group `index` in their places, making those not drawn: the i-th row
// goes into group i / FolderGroupRows, and only a row that is not there yet moves (a run's
// listings add files at the end).
function placeGroup(files, table, rows, index) {
  const group = table.tBodies[index];
  group.classList.remove("away");
  const start = index * FolderGroupRows;
  const inGroup = files.slice(start, start + FolderGroupRows);
  inGroup.forEach((file, i) => {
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
  while (group.rows.length > inGroup.length) group.lastChild.remove();
}

// Leaves group `index` without its rows, as high as they would be.
function setGroupAway(files, table, index) {
  const group = table.tBodies[index];
  const count = String(Math.min(FolderGroupRows, files.length - index * FolderGroupRows));
  if (group.rows.length > 0) group.replaceChildren();
  group.classList.add("away");
  if (group.style.getPropertyValue("--rows") !== count) group.style.setProperty("--rows", count);
}

// The groups that hold their rows: those in sight, or the first when none is known to be,
// and those of the files named by the stop, the focus asked for and the renames.
function drawnGroups(state, groups) {
  const { files, stop, renaming } = state.folder;
  const drawn = new Set([...state.folder.inSight].filter((index) => index < groups));
  if (drawn.size === 0 && groups > 0) drawn.add(0);
  const focused = state.focus?.view === "folder" ? state.focus.name : undefined;
  const named = new Set([stop?.name, focused, ...renaming]);
  files.forEach((file, i) => {
    if (named.has(file.name)) drawn.add(Math.floor(i / FolderGroupRows));
  });
  return drawn;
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
  if (focus?.view !== "folder") return;
  if (focus.from === "viewer" && !byId("viewer-section").contains(document.activeElement)) return;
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
  const groups = Math.ceil(files.length / FolderGroupRows);
  while (table.tBodies.length < groups) {
    sightWatch?.observe(table.appendChild(document.createElement("tbody")));
  }
  for (const group of [...table.tBodies].slice(groups)) {
    sightWatch?.unobserve(group);
    group.remove();
  }
  const rows = drawnRows(table);
  const drawn = drawnGroups(state, groups);
  for (let index = 0; index < groups; ++index) {
    if (drawn.has(index)) {
      placeGroup(files, table, rows, index);
    } else {
      setGroupAway(files, table, index);
    }
  }
  drawRenaming(state, table, rows);
  drawStop(state, table, rows);
  table.setAttribute("aria-rowcount", String(gridRowCount(files.length)));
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
  // A group is in sight within a box's height of the box's visible part, so its rows are
  // drawn before they come into sight. A group drawn whole tells the height of a row.
  const box = table.closest(".scroll");
  sightWatch = new IntersectionObserver((seen) => {
    const groups = [...table.tBodies];
    for (const { target, boundingClientRect } of seen) {
      if (target.rows.length === FolderGroupRows && boundingClientRect.height > 0) {
        table.style.setProperty("--folder-row",
          `${boundingClientRect.height / FolderGroupRows}px`);
      }
    }
    actions.groupsSeen(seen.map((entry) => ({ index: groups.indexOf(entry.target),
      inSight: entry.isIntersecting })).filter(({ index }) => index >= 0));
  }, { root: box, rootMargin: "100% 0px" });
}
