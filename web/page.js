// The page: a folder and a console, as a person would have them on DOS. It shows and hands
// over; the programs run in the workers (web/worker.js), and what the console shows is
// what they wrote.

import { clearScreen, newScreen, takeOutput } from "./console_screen.js";
import { cp437ToText, shownText, textToCp437 } from "./cp437.js";
import {
  ProgramNameLength, baseName, folderName, isGroupFile, namesForAdding, shownName,
} from "./folder_names.js";
import { gridMove } from "./grid.js";
import { nameToBytes } from "./names.js";
import { ListHint, endMeaning } from "./run_end.js";
import { entriesText, linesText, sizeText, verdictText } from "./wording.js";
import { isBaseName, makeZip } from "./zip.js";

const $ = (testId) => document.querySelector(`[data-testid="${testId}"]`);
const byId = (id) => document.getElementById(id);

// The folder's worker holds the folder and runs asc2grp; the viewer's runs grpview on the
// file the viewer shows, even while a run goes on. Each answers its requests in turn.
let folderWorker = null;
let viewerWorker = null;

function startWorker(source) {
  // Built: the worker's script is in the page. Unbuilt, from the source folder over http:
  // the module beside this one.
  const worker = source ? new Worker(source) :
    new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
  let nextId = 0;
  const waiting = new Map();  // request id -> { resolve, onOutput, onProgress }
  worker.onmessage = (event) => {
    const message = event.data;
    // Each listing holds the content of the files changed since the last one: every one
    // is shown.
    if (message.listing) showFolder(message.listing);
    const request = waiting.get(message.id);
    if (!request) return;
    if (message.type === "output") {
      request.onOutput?.(message.stream, message.bytes);
      return;
    }
    if (message.type === "progress") {
      request.onProgress?.(message);
      return;
    }
    waiting.delete(message.id);
    request.resolve(message);
  };
  return {
    ask(message, { onOutput, onProgress } = {}) {
      const id = nextId++;
      return new Promise((resolve) => {
        waiting.set(id, { resolve, onOutput, onProgress });
        worker.postMessage({ ...message, id });
      });
    },
  };
}

// The bytes the built page holds in the script element `id`, or, unbuilt, those of the
// file `address` beside it.
async function bytesOfPage(id, address) {
  const embedded = byId(id);
  if (embedded) {
    const text = atob(embedded.textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  const response = await fetch(new URL(address, document.baseURI));
  return new Uint8Array(await response.arrayBuffer());
}

// The few lines for a newcomer are open on the first visit and folded after, unless the
// person opens them again: the page remembers, in the browser, how they were left.
const AboutKey = "asc2grp.about";

function rememberAbout() {
  const about = byId("about");
  try {
    const left = localStorage.getItem(AboutKey);
    about.open = left === null || left === "open";
    if (left === null) localStorage.setItem(AboutKey, "folded");
    about.addEventListener("toggle", () =>
      localStorage.setItem(AboutKey, about.open ? "open" : "folded"));
  } catch (error) {
    // A browser that keeps nothing for the page (its storage turned off) shows them open.
  }
}

// The README's sample list, added to the folder and converted with the identifier ab.
async function trySample() {
  const bytes = await bytesOfPage("sample-list", "../examples/phone.txt");
  await addFiles([new File([bytes], "phone.txt", { type: "text/plain" })]);
  $("answer-name").value = "phone.txt";
  $("answer-id").value = "ab";
  byId("run-form").requestSubmit();
}

// The console: the programs' bytes as code page 437 characters, CR back to the start of
// the line, LF to the next (console_screen.js).
const screen = { ...newScreen(), pending: false, following: false, blocks: [] };

// The console's lines go to the screen in blocks of this many; a block the program has
// left behind is not written again, and one out of sight is not laid out (the style sheet
// says so), so a long run's console costs no more to show at its end than at its start.
const BlockLines = 200;

function clearConsole() {
  clearScreen(screen);
  screen.blocks = [];
  $("console").replaceChildren();
  paintConsole();
}

// The programs' frames wait for the next painting, which takes them all at once: taken
// one by one as they come, they would keep the page busy through a run, and the run's
// end would wait behind them.
function writeToConsole(bytes) {
  screen.incoming.push(bytes);
  if (!screen.pending) {
    screen.pending = true;
    requestAnimationFrame(paintConsole);
  }
}

// The console follows its last line. Asked where that is outside a frame, the browser
// would lay the whole page out there and then, so it is asked in the next frame, which
// lays it out anyway.
function followConsole() {
  if (screen.following) return;
  screen.following = true;
  requestAnimationFrame(() => {
    screen.following = false;
    const console = $("console");
    console.scrollTop = console.scrollHeight;
  });
}

function paintConsole() {
  screen.pending = false;
  takeOutput(screen);
  const console = $("console");
  const blocks = Math.max(1, Math.ceil(screen.lines.length / BlockLines));
  // The blocks before the last one whose lines changed since the last painting are as they
  // were; a block's text ends in the line end that joins it to the next.
  let from = Math.max(0, screen.blocks.length - 1);
  while (screen.blocks.length < blocks) {
    const block = document.createElement("div");
    console.append(block);
    screen.blocks.push(block);
  }
  for (; from < blocks; ++from) {
    const lines = screen.lines.slice(from * BlockLines, (from + 1) * BlockLines);
    const text = lines.join("\n") + (from < blocks - 1 ? "\n" : "");
    if (screen.blocks[from].textContent !== text) screen.blocks[from].textContent = text;
    // A full block is laid out only when in sight; the last one always is.
    screen.blocks[from].classList.toggle("left-behind", from < blocks - 1);
  }
  followConsole();
}

// The folder as the worker last listed it, shown after each change.
let shownFiles = [];

const fileNamed = (name) => shownFiles.find((file) => file.name === name);

function button(text, label, action) {
  const element = document.createElement("button");
  element.type = "button";
  element.textContent = text;
  element.setAttribute("aria-label", label);
  element.addEventListener("click", action);
  return element;
}

function folderRow(name) {
  const shown = shownName(name);
  const row = document.createElement("tr");
  row.dataset.file = shown;
  rowNames.set(row, name);
  const heading = document.createElement("th");
  heading.scope = "row";
  heading.tabIndex = -1;
  heading.textContent = shown;
  const actions = document.createElement("td");
  actions.className = "actions";
  if (isGroupFile(name)) {
    actions.append(button("Open", `Open ${shown} in the viewer`, () => openInViewer(name)));
  } else {
    actions.append(button("Use", `Use ${shown} as the list`, () => useAsList(name)));
  }
  actions.append(button("Download", `Download ${shown}`, () => download(name)));
  const renaming = button("Rename", `Rename ${shown}`, () => startRename(row, name));
  renaming.dataset.testid = "rename";
  actions.append(renaming);
  for (const item of actions.children) item.tabIndex = -1;
  row.append(heading, document.createElement("td"), document.createElement("td"), actions);
  return row;
}

// The folder's table is one stop for Tab, as a grid: the arrow keys move within it, from a
// row's name to its buttons and from row to row, and Tab leaves it. The one of its names
// and buttons last moved to takes Tab; the others are passed over.
const rowNames = new WeakMap();  // row -> the name (code page 437 byte string) of its file
let gridStop = null;

function rowItems(row) {
  return [row.cells[0], ...row.cells[3].querySelectorAll("button")];
}

function makeGridStop(item) {
  if (gridStop === item) return;
  if (gridStop) gridStop.tabIndex = -1;
  item.tabIndex = 0;
  gridStop = item;
}

// While the folder has rows one of them takes Tab: the first row's name once the one that
// did has gone.
function keepGridStop() {
  if (gridStop?.isConnected) return;
  gridStop = null;
  const first = shownFiles.length > 0 ? folderRows.get(shownFiles[0].name) : undefined;
  if (first?.isConnected) makeGridStop(first.cells[0]);
}

// The row of the `index`-th file of the folder, placed first if its group is not yet.
function rowAt(index) {
  const group = Math.floor(index / FolderGroupRows);
  if (groupsToPlace.includes(group)) {
    groupsToPlace = groupsToPlace.filter((each) => each !== group);
    placeGroup(group);
  }
  return folderRows.get(shownFiles[index].name);
}

function moveInGrid(event) {
  const row = event.target.closest("tr");
  if (!row || !rowNames.has(row)) return;
  const items = rowItems(row);
  const column = items.indexOf(event.target);
  if (column < 0) return;  // the field of a rename, say
  const index = shownFiles.findIndex((file) => file.name === rowNames.get(row));
  const to = gridMove(event.key, event.ctrlKey, { row: index, column }, shownFiles.length,
    items.length);
  if (!to) return;
  event.preventDefault();
  const toItems = rowItems(rowAt(to.row));
  toItems[Math.min(toItems.length - 1, to.column)].focus();
}

function watchGrid() {
  const table = $("folder");
  table.addEventListener("keydown", moveInGrid);
  table.addEventListener("focusin", (event) => {
    const row = event.target.closest("tr");
    if (row && rowNames.has(row) && rowItems(row).includes(event.target)) {
      makeGridStop(event.target);
    }
  });
}

// Focus after the viewer is closed: the Open button of the file it showed, or the folder's
// stop for Tab when that file is gone.
function focusInFolder(name) {
  const index = shownFiles.findIndex((file) => file.name === name);
  const item = index >= 0 ? rowItems(rowAt(index))[1] : gridStop;
  (item ?? byId("folder-title")).focus();
}

// The rows of the files shown before are kept, and only their size and entry count
// written anew: a run over a thousand group files makes the same thousand again.
const folderRows = new Map();  // name (code page 437 byte string) -> row

// The folder's rows go in groups of this many, one table body each, and the style sheet
// lays a group out only while it is in sight. A listing places at once the rows of the
// groups in sight, and the others in the tasks after the next frame, a few groups a task:
// the exit status and the rows in sight are drawn first, whatever the folder holds. The
// table is aria-busy until every row is in its place.
const FolderGroupRows = 20;
const GroupsATask = 5;

const groupsInSight = new Set();  // the folder's table bodies near its visible part
let sightWatch = null;  // the IntersectionObserver that keeps groupsInSight
let groupsToPlace = [];  // the indexes of the groups of shownFiles not yet placed
let placingLater = false;
const placeLater = new MessageChannel();

// Puts the rows of group `index` of shownFiles in their places, making those not made yet:
// the i-th row goes into group i / FolderGroupRows, and only a row that is not there yet
// moves (a run's listings add files at the end).
function placeGroup(index) {
  const group = $("folder").tBodies[index];
  const start = index * FolderGroupRows;
  shownFiles.slice(start, start + FolderGroupRows).forEach((file, i) => {
    let row = folderRows.get(file.name);
    if (!row) {
      row = folderRow(file.name);
      folderRows.set(file.name, row);
    }
    const place = group.rows[i] ?? null;
    if (place !== row) group.insertBefore(row, place);
    const size = sizeText(file.size);
    const entries = entriesText(file.entries);
    if (row.cells[1].textContent !== size) row.cells[1].textContent = size;
    if (row.cells[2].textContent !== entries) row.cells[2].textContent = entries;
  });
  keepGridStop();
}

function placeSomeGroups() {
  placingLater = false;
  for (let n = 0; n < GroupsATask && groupsToPlace.length > 0; ++n) {
    placeGroup(groupsToPlace.shift());
  }
  if (groupsToPlace.length > 0) {
    placingLater = true;
    placeLater.port2.postMessage(null);
    return;
  }
  // Every row is in its place: the groups beyond the last one's hold none.
  const table = $("folder");
  const groups = [...table.tBodies];
  for (const group of groups.slice(Math.ceil(shownFiles.length / FolderGroupRows))) {
    sightWatch?.unobserve(group);
    groupsInSight.delete(group);
    group.remove();
  }
  table.removeAttribute("aria-busy");
  keepGridStop();
}

function watchFolderRows() {
  placeLater.port1.onmessage = placeSomeGroups;
  const box = $("folder").closest(".scroll");
  sightWatch = new IntersectionObserver((seen) => {
    for (const entry of seen) {
      if (entry.isIntersecting) {
        groupsInSight.add(entry.target);
      } else {
        groupsInSight.delete(entry.target);
      }
    }
  }, { root: box, rootMargin: "100% 0px" });
}

// The content of each file as the page was last sent it: a File, or the bytes a run wrote.
const contents = new Map();  // file id -> content

function showFolder(listing) {
  for (const file of listing) {
    if (file.content === undefined) {
      file.content = contents.get(file.id);
    } else {
      contents.set(file.id, file.content);
    }
  }
  const ids = new Set(listing.map((file) => file.id));
  for (const id of contents.keys()) {
    if (!ids.has(id)) contents.delete(id);
  }
  shownFiles = listing;
  const table = $("folder");
  const names = new Set(listing.map((file) => file.name));
  for (const [name, row] of folderRows) {
    if (!names.has(name)) {
      row.remove();
      folderRows.delete(name);
    }
  }
  const groups = Math.ceil(listing.length / FolderGroupRows);
  while (table.tBodies.length < groups) {
    const group = table.appendChild(document.createElement("tbody"));
    sightWatch?.observe(group);
  }
  // The groups in sight now, in order, or the first when none is known to be.
  const all = [...table.tBodies];
  const inSight = all.map((group, i) => (groupsInSight.has(group) && i < groups ? i : -1))
    .filter((i) => i >= 0);
  if (inSight.length === 0 && groups > 0) inSight.push(0);
  for (const index of inSight) placeGroup(index);
  groupsToPlace = Array.from({ length: groups }, (_, i) => i).filter((i) => !inSight.includes(i));
  if (groupsToPlace.length > 0 || all.length > groups) {
    table.setAttribute("aria-busy", "true");
    if (!placingLater) {
      placingLater = true;
      requestAnimationFrame(() => placeLater.port2.postMessage(null));
    }
  } else if (!placingLater) {
    table.removeAttribute("aria-busy");
  }
  $("download-zip").disabled = !listing.some((file) => isGroupFile(file.name));
  byId("folder-empty").hidden = listing.length > 0;
  followInViewer();
}

function useAsList(name) {
  $("answer-name").value = cp437ToText(name);
  $("answer-id").focus();
}

function sayInFolder(text) {
  byId("folder-status").textContent = text;
}

// Each short name given, with a way to keep the long one.
function offerShortName(long, short) {
  const offer = document.createElement("p");
  offer.dataset.testid = "short-name";
  offer.append(`${shownText(long)} is in the folder as ${shownText(short)}: the program ` +
    `takes a name of at most ${ProgramNameLength} characters, all of code page 437. `);
  offer.append(button(`Keep ${shownText(long)}`, `Keep the name ${shownText(long)}`,
    async () => {
      if (await renameFile(folderName(short), long)) offer.remove();
    }));
  byId("short-names").append(offer);
}

let running = false;
let afterRun = [];  // what became of the adds that waited for the run's end

// Adds `files` (File objects, picked or dropped) to the folder, each under its base name,
// a list whose name the program cannot be given under a short name that it can. `at` is
// when the person added them: during a run the worker takes them at the run's end, and a
// file the run wrote after `at` stays, as the later write.
async function addFiles(files, at = performance.timeOrigin + performance.now()) {
  if (files.length === 0) return;
  const names = namesForAdding(files.map((file) => file.name),
    shownFiles.map((file) => file.name));
  const adding = [];
  const offers = [];
  const nameless = [];
  files.forEach((file, i) => {
    if (names[i] === null) {
      nameless.push(file.name);
      return;
    }
    const { base, name, offered } = names[i];
    if (offered) offers.push([base, cp437ToText(name)]);
    adding.push({ name, file });
  });
  const told = [];
  if (nameless.length > 0) {
    told.push(`Not added, as no file can be named so: ${nameless.map((name) =>
      `"${shownText(name)}"`).join(", ")}.`);
  }
  const waited = running && adding.length > 0;
  if (waited) {
    const names = adding.map(({ name }) => shownName(name)).join(", ");
    sayInFolder([...afterRun, ...told, `Adding waits for the run's end: ${names}.`].join(" "));
  }
  byId("short-names").replaceChildren();
  const answer = await folderWorker.ask({ type: "add", files: adding, at });
  for (const [long, short] of offers) offerShortName(long, short);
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
    afterRun.push(...told);
    sayInFolder(afterRun.join(" "));
  } else {
    sayInFolder(told.join(" "));
  }
  const list = adding.find(({ name }) => !isGroupFile(name) && !kept.has(name));
  if (list) $("answer-name").value = cp437ToText(list.name);
}

// What a drop brings of one item, taken while the drop is handled, for only then are they
// there: the file, and the way to a folder's files. Chromium reads a dropped folder through
// its handle, which it gives in a page opened from disk too; Firefox through its entry.
function droppedItem(item) {
  const handle = item.getAsFileSystemHandle?.() ?? null;
  return { handle, entry: handle ? null : item.webkitGetAsEntry?.() ?? null,
    file: item.getAsFile() };
}

// The files a drop brings: the files themselves, and of a folder the files directly in it.
async function droppedFiles(items) {
  const files = [];
  for (const { handle, entry, file } of items) {
    const opened = await handle?.catch(() => null);
    if (opened?.kind === "directory") {
      for await (const inner of opened.values()) {
        if (inner.kind === "file") files.push(await inner.getFile());
      }
    } else if (entry?.isDirectory) {
      files.push(...await filesInEntry(entry));
    } else if (file) {
      files.push(file);
    }
  }
  return files;
}

async function filesInEntry(folder) {
  const reader = folder.createReader();
  const files = [];
  for (;;) {
    const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (entries.length === 0) return files;
    for (const entry of entries.filter((each) => each.isFile)) {
      files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
    }
  }
}

// Files dropped anywhere in the window go into the folder: while they are dragged over it,
// the folder is marked and a note at the window's edge says where they will land. Text
// dragged within the page is left to the browser.
function acceptDrops() {
  let depth = 0;
  const marked = document.documentElement;
  const bringsFiles = (event) => event.dataTransfer?.types.includes("Files") ?? false;
  document.addEventListener("dragenter", (event) => {
    if (!bringsFiles(event)) return;
    event.preventDefault();
    depth += 1;
    marked.classList.add("dropping");
  });
  document.addEventListener("dragover", (event) => {
    if (bringsFiles(event)) event.preventDefault();
  });
  document.addEventListener("dragleave", (event) => {
    if (!bringsFiles(event)) return;
    depth = Math.max(0, depth - 1);
    if (depth === 0) marked.classList.remove("dropping");
  });
  document.addEventListener("drop", (event) => {
    if (!bringsFiles(event)) return;
    event.preventDefault();
    depth = 0;
    marked.classList.remove("dropping");
    const at = performance.timeOrigin + performance.now();
    const items = [...(event.dataTransfer?.items ?? [])].filter((item) => item.kind === "file")
      .map(droppedItem);
    droppedFiles(items).then((files) => addFiles(files, at));
  });
}

// Turns the name in `row` into a field for the file's new name: Enter renames the file,
// Escape leaves it as it was.
function startRename(row, name) {
  const heading = row.cells[0];
  const form = document.createElement("form");
  const input = document.createElement("input");
  input.value = cp437ToText(name);
  input.autocomplete = "off";
  input.spellcheck = false;
  input.setAttribute("aria-label", `New name for ${shownName(name)}`);
  input.dataset.testid = "new-name";
  const done = () => {
    heading.textContent = shownName(name);
    row.querySelector('[data-testid="rename"]').focus();
  };
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    const to = input.value;
    if (!(await renameFile(name, to))) {
      input.focus();
    } else if (folderRows.get(name) === row) {
      done();
    } else {
      folderRows.get(folderName(baseName(to)))?.querySelector('[data-testid="rename"]').focus();
    }
  });
  input.addEventListener("keydown", (event) => {
    if (event.key === "Escape") done();
  });
  form.append(input);
  heading.replaceChildren(form);
  input.focus();
  input.select();
}

// Renames the file `from` to the base name of `text`; false, said in the folder, when that
// is no name or the name of another file.
async function renameFile(from, text) {
  const base = baseName(text);
  if (base === "") {
    sayInFolder(`No file can be named ${shownText(text)}.`);
    return false;
  }
  const to = folderName(base);
  if (running) sayInFolder(`Renaming waits for the run's end: ${shownName(from)}.`);
  const answer = await folderWorker.ask({ type: "rename", from, to });
  if (answer.refused === "taken") {
    sayInFolder(`${shownName(to)} is the name of another file in the folder.`);
    return false;
  }
  if (answer.refused === "gone") {
    sayInFolder(`${shownName(from)} is no longer in the folder.`);
    return false;
  }
  sayInFolder(from === to ? "" : `${shownName(from)} is now ${shownName(to)}.`);
  if ($("answer-name").value === cp437ToText(from)) $("answer-name").value = cp437ToText(to);
  return true;
}

// Each download notes the version of each file it took, so that the group files a run made
// or wrote to since they were last downloaded are not left behind without a word.
const downloaded = new Set();  // "id.version" of each file downloaded as it then was

const stampOf = (file) => `${file.id}.${file.version}`;

function save(bytes, name, type = "application/octet-stream") {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function download(name) {
  const file = fileNamed(name);
  if (!file) return;
  save(file.content, cp437ToText(name));
  downloaded.add(stampOf(file));
}

// A run can make a name that is no base name: the program follows POSIX's rules, where a
// backslash or a colon is a character like any other (the identifier a\b makes A\B0.GRP).
// Such a file stays out of the .zip, where an unzip tool would write it outside its folder,
// and the page says which and why; it downloads alone, or goes in once renamed.
async function downloadZip() {
  const groups = shownFiles.filter((file) => isGroupFile(file.name));
  const zipped = groups.filter((file) => isBaseName(nameToBytes(file.name)));
  const left = groups.filter((file) => !zipped.includes(file));
  if (left.length > 0) {
    sayInFolder(`Not in the .zip, as an unzip tool would write ${left.length === 1 ? "it" :
      "them"} outside its folder: ${left.map((file) => shownName(file.name)).join(", ")}. ` +
      "Rename to add.");
  }
  if (zipped.length === 0) return;
  const files = await Promise.all(zipped.map(async (file) => ({
    name: nameToBytes(file.name),
    bytes: file.content instanceof Blob ? new Uint8Array(await file.content.arrayBuffer()) :
      file.content,
  })));
  save(makeZip(files), "group-files.zip", "application/zip");
  for (const file of zipped) downloaded.add(stampOf(file));
}

function notDownloaded() {
  return shownFiles.some((file) => file.made && isGroupFile(file.name) &&
    !downloaded.has(stampOf(file)));
}

function setRunning(now) {
  running = now;
  $("run").disabled = now;
  $("sample").disabled = now;
  $("run").textContent = now ? "Running…" : "Run asc2grp";
}

// A run of asc2grp: the two answers as the DOS console hands them, code page 437 bytes each
// ending in a line end.
async function runConverter(event) {
  event.preventDefault();
  if (running) return;
  setRunning(true);
  afterRun = [];
  const console = $("console");
  console.removeAttribute("data-exit-status");
  clearConsole();
  // The start and the end of a run are announced; the lines read so far are there to be
  // read, not announced at every change.
  byId("run-status").textContent = "Running…";
  byId("run-progress").textContent = "";
  const answers = [$("answer-name").value, $("answer-id").value];
  const input = new Uint8Array([
    ...textToCp437(answers[0].replace(/[\r\n]/g, "")), 0x0a,
    ...textToCp437(answers[1].replace(/[\r\n]/g, "")), 0x0a]);
  let output = "";
  let errors = "";
  const answer = await folderWorker.ask(
    { type: "run", program: "asc2grp", args: $("utf8").checked ? ["--utf8"] : [], input }, {
      onOutput(stream, bytes) {
        if (stream === "stderr") {
          errors += cp437ToText(bytes);
        } else {
          output += cp437ToText(bytes);
        }
        writeToConsole(bytes);
      },
      onProgress(progress) {
        byId("run-progress").textContent = linesText(progress.linesRead);
      },
    });
  paintConsole();
  byId("run-progress").textContent = "";
  // Focus lost with the Run button, disabled while the run went, or left in the answers,
  // goes where the run's end is said, or to the switch the end offers; focus the person
  // took elsewhere meanwhile (the viewer, say) stays there.
  const active = document.activeElement;
  const lost = !active || active === document.body || byId("run-form").contains(active) ||
    active === $("sample");
  if (answer.failure) {
    byId("run-status").textContent = `Ended by the browser: ${answer.failure}`;
    setRunning(false);
    if (lost) byId("run-status").focus();
    return;
  }
  console.dataset.exitStatus = String(answer.status);
  byId("run-status").textContent = endMeaning(answer.status, output, errors);
  // The program's hint says the list looks like UTF-8: the switch that follows it is offered.
  const offered = errors.includes(ListHint) && !$("utf8").checked;
  byId("utf8-field").classList.toggle("offered", offered);
  setRunning(false);
  if (lost) (offered ? $("utf8") : byId("run-status")).focus();
}

// The viewer: grpview's table of one group file as the folder holds it, its verdict and
// its first fault. It follows the file: a run or an add that writes it anew shows it anew,
// a rename retitles it.
let viewed = null;  // { name, id, version, content } of the file shown
let viewing = 0;  // counts the openings, so that only the last one asked is shown

function viewerRun(args, file) {
  return viewerWorker.ask({ type: "view", args, name: file.name, content: file.content });
}

function cell(tag, text) {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
}

// Shows the file `name` of the folder; `quietly` when it follows a change, so that focus
// stays where the person is.
async function openInViewer(name, quietly = false) {
  const file = fileNamed(name);
  if (!file) return;
  const opening = ++viewing;
  // "--" first: a name may start with "-", as the identifier "--ab" makes "--AB0.GRP".
  const result = await viewerRun(["--json", "--", nameToBytes(name)], file);
  if (opening !== viewing || result.failure || result.output.length === 0) return;
  const document_ = JSON.parse(new TextDecoder().decode(result.output));
  const shown = document_.files[0];
  viewed = { name, id: file.id, version: file.version, content: file.content };
  byId("viewer-section").hidden = false;
  byId("viewer-title").textContent = shownName(name);
  const table = $("viewer");
  table.dataset.verdict = shown.valid ? "valid" : "invalid";
  byId("viewer-verdict").textContent = verdictText(shown);
  const body = table.querySelector("tbody");
  body.replaceChildren(...(shown.entries ?? []).map((entry, i) => {
    const row = document.createElement("tr");
    row.append(cell("th", String(i + 1)), cell("td", shownText(entry.column1)),
      cell("td", shownText(entry.column2)), cell("td", shownText(entry.column3)),
      cell("td", shownText(entry.column4)));
    row.firstChild.scope = "row";
    return row;
  }));
  byId("save-list").disabled = !shown.valid;
  byId("list-refused").textContent = "";
  if (!quietly) byId("viewer-title").focus();
}

function closeViewer() {
  const name = viewed?.name;
  const section = byId("viewer-section");
  const hadFocus = section.contains(document.activeElement);
  section.hidden = true;
  viewed = null;
  ++viewing;
  if (hadFocus) focusInFolder(name);
}

// After each change of the folder: the file shown, under its name now, as it is now; in
// its place a file added under its name; nothing when it is gone.
function followInViewer() {
  if (!viewed) return;
  const same = shownFiles.find((file) => file.id === viewed.id);
  if (same) {
    if (same.name !== viewed.name || same.version !== viewed.version) {
      openInViewer(same.name, true);
    }
    return;
  }
  if (fileNamed(viewed.name)) {
    openInViewer(viewed.name, true);
  } else {
    closeViewer();
  }
}

// Saves the list of the file as the viewer shows it.
async function saveAsList() {
  if (!viewed) return;
  const utf8 = byId("list-utf8").checked;
  const result = await viewerRun(["--list", ...(utf8 ? ["--utf8"] : []), "--",
    nameToBytes(viewed.name)], viewed);
  if (result.failure || result.status !== 0) {
    byId("list-refused").textContent = result.failure ??
      new TextDecoder().decode(result.errors).trim();
    return;
  }
  save(result.output, cp437ToText(viewed.name).replace(/\.GRP$/i, "") + ".txt", "text/plain");
}

async function start() {
  const source = byId("worker-source");
  const script = source &&
    URL.createObjectURL(new Blob([source.textContent], { type: "text/javascript" }));
  folderWorker = startWorker(script);
  viewerWorker = startWorker(script);
  acceptDrops();
  watchFolderRows();
  rememberAbout();
  watchGrid();
  byId("skip").addEventListener("click", (event) => {
    event.preventDefault();
    byId("run-title").focus();
  });
  $("sample").addEventListener("click", trySample);
  $("add-files").addEventListener("change", async (event) => {
    await addFiles([...event.target.files]);
    event.target.value = "";
  });
  byId("run-form").addEventListener("submit", runConverter);
  $("download-zip").addEventListener("click", downloadZip);
  byId("save-list").addEventListener("click", saveAsList);
  byId("close-viewer").addEventListener("click", closeViewer);
  $("utf8").addEventListener("change", () => byId("utf8-field").classList.remove("offered"));
  // Leaving the page ends the folder: a browser asks first while a group file made here
  // has not been downloaded as it is.
  window.addEventListener("beforeunload", (event) => {
    if (!notDownloaded()) return;
    event.preventDefault();
    event.returnValue = "";
  });
  const wasm = await bytesOfPage("programs-wasm", "programs.wasm");
  await Promise.all([folderWorker.ask({ type: "start", wasm }),
    viewerWorker.ask({ type: "start", wasm })]);
  $("run").disabled = false;
  $("sample").disabled = false;
  document.documentElement.dataset.ready = "true";
}

start();
