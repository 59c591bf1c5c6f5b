// The page: a folder and a console, as a person would have them on DOS. It shows and hands
// over; the programs run in the worker (web/worker.js), and what the console shows is
// what they wrote.

import { cp437ToText, textToCp437 } from "./cp437.js";
import { makeZip } from "./zip.js";

const $ = (testId) => document.querySelector(`[data-testid="${testId}"]`);
const byId = (id) => document.getElementById(id);

const ListHint = "asc2grp: the list looks like UTF-8;";

// ---- The worker, and the requests it answers in turn.

let worker = null;
let nextId = 0;
const waiting = new Map();  // request id -> { resolve, onOutput }

function startWorker() {
  const source = byId("worker-source");
  // Built: the worker's script is in the page. Unbuilt, from the source folder over http:
  // the module beside this one.
  worker = source
    ? new Worker(URL.createObjectURL(new Blob([source.textContent], { type: "text/javascript" })))
    : new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
  worker.onmessage = (event) => {
    const message = event.data;
    const request = waiting.get(message.id);
    if (!request) return;
    if (message.type === "output") {
      request.onOutput?.(message.stream, message.bytes);
      return;
    }
    waiting.delete(message.id);
    showFolder(message.listing);
    request.resolve(message);
  };
}

function ask(message, onOutput) {
  const id = nextId++;
  return new Promise((resolve) => {
    waiting.set(id, { resolve, onOutput });
    worker.postMessage({ ...message, id });
  });
}

async function programsModule() {
  const embedded = byId("programs-wasm");
  if (embedded) {
    const text = atob(embedded.textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  const response = await fetch(new URL("programs.wasm", document.baseURI));
  return new Uint8Array(await response.arrayBuffer());
}

// ---- The console: the programs' bytes as code page 437 characters, CR back to the start
// of the line, LF to the next.

const screen = {
  lines: [""], column: 0, incoming: [], pending: false, following: false, blocks: [],
};

// The console's lines go to the screen in blocks of this many; a block the program has
// left behind is not written again, and one out of sight is not laid out (the style sheet
// says so), so a long run's console costs no more to show at its end than at its start.
const BlockLines = 200;

function clearConsole() {
  screen.lines = [""];
  screen.column = 0;
  screen.incoming = [];
  screen.blocks = [];
  $("console").replaceChildren();
  paintConsole();
}

// Writes `piece` (no CR, no LF) over the line from the cursor on.
function overwrite(line, column, piece) {
  return line.slice(0, column) + piece + line.slice(column + piece.length);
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

function takeOutput() {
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
    writeLinePart(text, from, lineEnd < 0 ? text.length : lineEnd);
    if (lineEnd < 0) break;
    screen.lines.push("");
    screen.column = 0;
    from = lineEnd + 1;
  }
}

// Writes text[from, to), which holds no LF, on the last line from the cursor. Its pieces
// are found by their CRs' places, not cut out: a run's counters are thousands of them.
function writeLinePart(text, from, to) {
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
  takeOutput();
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

// ---- The folder.

let shownFiles = [];

// One formatter for every size: a number's own toLocaleString makes one anew at each call.
const SizeFormat = new Intl.NumberFormat("en");

function sizeText(size) {
  return SizeFormat.format(size) + (size === 1 ? " byte" : " bytes");
}

function isGroupFile(name) {
  return /\.GRP$/i.test(name);
}

function button(text, label, action) {
  const element = document.createElement("button");
  element.type = "button";
  element.textContent = text;
  element.setAttribute("aria-label", label);
  element.addEventListener("click", action);
  return element;
}

function folderRow(file) {
  const shown = cp437ToText(file.name);
  const row = document.createElement("tr");
  row.dataset.file = shown;
  const name = document.createElement("th");
  name.scope = "row";
  name.textContent = shown;
  const actions = document.createElement("td");
  actions.className = "actions";
  if (isGroupFile(shown)) {
    actions.append(button("Open", `Open ${shown} in the viewer`, () => openInViewer(file.name)));
  } else {
    actions.append(button("Use", `Use ${shown} as the list`, () => useAsList(shown)));
  }
  actions.append(button("Download", `Download ${shown}`, () => download(file.name)));
  row.append(name, document.createElement("td"), document.createElement("td"), actions);
  return row;
}

// The rows of the files shown before are kept, and only their size and entry count
// written anew: a run over a thousand group files makes the same thousand again.
const folderRows = new Map();  // name (code page 437 byte string) -> row
let rowsShown = [];

// The folder's rows go in groups of this many, one table body each, and the style sheet
// lays a group out only while it is in sight: a thousand group files cost no more to show
// than a screenful.
const FolderGroupRows = 20;

function showFolder(listing) {
  shownFiles = listing;
  const table = $("folder");
  const names = new Set(listing.map((file) => file.name));
  for (const [name, row] of folderRows) {
    if (!names.has(name)) {
      row.remove();
      folderRows.delete(name);
    }
  }
  let sameOrder = rowsShown.length === listing.length;
  const rows = listing.map((file, i) => {
    let row = folderRows.get(file.name);
    if (!row) {
      row = folderRow(file);
      folderRows.set(file.name, row);
    }
    sameOrder &&= rowsShown[i] === row;
    const size = sizeText(file.size);
    const entries = file.entries === null ? "" : String(file.entries);
    if (row.cells[1].textContent !== size) row.cells[1].textContent = size;
    if (row.cells[2].textContent !== entries) row.cells[2].textContent = entries;
    return row;
  });
  if (!sameOrder) {
    const groups = [];
    for (let i = 0; i < rows.length; i += FolderGroupRows) {
      const group = document.createElement("tbody");
      group.append(...rows.slice(i, i + FolderGroupRows));
      groups.push(group);
    }
    for (const group of [...table.tBodies]) group.remove();
    table.append(...groups);
    rowsShown = rows;
  }
  const groups = listing.filter((file) => isGroupFile(cp437ToText(file.name)));
  $("download-zip").disabled = groups.length === 0;
  byId("folder-empty").hidden = listing.length > 0;
}

function useAsList(shown) {
  $("answer-name").value = shown;
  $("answer-id").focus();
}

async function addFiles(files) {
  if (files.length === 0) return;
  await ask({ type: "add", files: [...files] });
  const list = [...files].find((file) => !isGroupFile(file.name));
  if (list) {
    $("answer-name").value = cp437ToText(textToCp437(list.name));
  }
}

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

async function download(name) {
  const answer = await ask({ type: "read", names: [name] });
  const file = answer.files[0];
  if (file.bytes) save(file.bytes, cp437ToText(name));
}

async function downloadZip() {
  const names = shownFiles.map((file) => file.name).filter((name) =>
    isGroupFile(cp437ToText(name)));
  const answer = await ask({ type: "read", names });
  const files = answer.files.filter((file) => file.bytes).map((file) => ({
    name: Uint8Array.from(file.name, (character) => character.charCodeAt(0)),
    bytes: file.bytes,
  }));
  save(makeZip(files), "group-files.zip", "application/zip");
}

// ---- A run of asc2grp: the two answers as the DOS console hands them, code page 437
// bytes each ending in a line end.

let running = false;

function setRunning(now) {
  running = now;
  $("run").disabled = now;
  $("run").textContent = now ? "Running…" : "Run asc2grp";
}

async function runConverter(event) {
  event.preventDefault();
  if (running) return;
  setRunning(true);
  const console = $("console");
  console.removeAttribute("data-exit-status");
  clearConsole();
  const answers = [$("answer-name").value, $("answer-id").value];
  const input = new Uint8Array([
    ...textToCp437(answers[0].replace(/[\r\n]/g, "")), 0x0a,
    ...textToCp437(answers[1].replace(/[\r\n]/g, "")), 0x0a]);
  let errors = "";
  const answer = await ask(
    { type: "run", program: "asc2grp", args: $("utf8").checked ? ["--utf8"] : [], input },
    (stream, bytes) => {
      if (stream === "stderr") errors += cp437ToText(bytes);
      writeToConsole(bytes);
    });
  paintConsole();
  if (answer.failure) {
    byId("run-status").textContent = `Ended by the browser: ${answer.failure}`;
    setRunning(false);
    return;
  }
  console.dataset.exitStatus = String(answer.status);
  byId("run-status").textContent = `Exit status ${answer.status}`;
  // The program's hint says the list looks like UTF-8: the switch that follows it is offered.
  const offered = errors.includes(ListHint) && !$("utf8").checked;
  byId("utf8-field").classList.toggle("offered", offered);
  setRunning(false);
  if (offered) $("utf8").focus();
}

// ---- The viewer: grpview's table of one group file, its verdict and its first fault.

let viewed = null;

async function runViewer(args) {
  let output = [];
  let errors = [];
  const answer = await ask({ type: "run", program: "grpview", args, input: new Uint8Array(0) },
    (stream, bytes) => (stream === "stderr" ? errors : output).push(bytes));
  const join = (parts) => {
    const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      all.set(part, at);
      at += part.length;
    }
    return all;
  };
  return { status: answer.status, failure: answer.failure, output: join(output),
    errors: join(errors) };
}

function cell(tag, text) {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
}

async function openInViewer(name) {
  const shown = cp437ToText(name);
  const nameBytes = Uint8Array.from(name, (character) => character.charCodeAt(0));
  // "--" first: a name may start with "-", as the identifier "--ab" makes "--AB0.GRP".
  const result = await runViewer(["--json", "--", nameBytes]);
  if (result.failure || result.output.length === 0) return;
  const document_ = JSON.parse(new TextDecoder().decode(result.output));
  const file = document_.files[0];
  viewed = { name, shown };
  const section = byId("viewer-section");
  section.hidden = false;
  byId("viewer-title").textContent = shown;
  const table = $("viewer");
  table.dataset.verdict = file.valid ? "valid" : "invalid";
  const verdict = byId("viewer-verdict");
  verdict.textContent = file.valid ?
    `Valid: ${file.count} ${file.count === 1 ? "entry" : "entries"}.` :
    `Invalid at byte ${file.fault.offset ?? "?"}: ${file.fault.message}.`;
  const body = table.querySelector("tbody");
  body.replaceChildren(...(file.entries ?? []).map((entry, i) => {
    const row = document.createElement("tr");
    row.append(cell("th", String(i + 1)), cell("td", entry.column1), cell("td", entry.column2),
      cell("td", entry.column3), cell("td", entry.column4));
    row.firstChild.scope = "row";
    return row;
  }));
  byId("save-list").disabled = !file.valid;
  byId("list-refused").textContent = "";
  byId("viewer-title").focus();
}

async function saveAsList() {
  if (!viewed) return;
  const utf8 = byId("list-utf8").checked;
  const nameBytes = Uint8Array.from(viewed.name, (character) => character.charCodeAt(0));
  const result = await runViewer(["--list", ...(utf8 ? ["--utf8"] : []), "--", nameBytes]);
  if (result.failure || result.status !== 0) {
    byId("list-refused").textContent = result.failure ??
      new TextDecoder().decode(result.errors).trim();
    return;
  }
  save(result.output, viewed.shown.replace(/\.GRP$/i, "") + ".TXT", "text/plain");
}

// ---- Dropping files anywhere on the page adds them to the folder.

function acceptDrops() {
  let depth = 0;
  const zone = document.body;
  zone.addEventListener("dragenter", (event) => {
    event.preventDefault();
    depth += 1;
    zone.classList.add("dropping");
  });
  zone.addEventListener("dragover", (event) => event.preventDefault());
  zone.addEventListener("dragleave", () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) zone.classList.remove("dropping");
  });
  zone.addEventListener("drop", (event) => {
    event.preventDefault();
    depth = 0;
    zone.classList.remove("dropping");
    addFiles(event.dataTransfer?.files ?? []);
  });
}

async function start() {
  startWorker();
  acceptDrops();
  $("add-files").addEventListener("change", async (event) => {
    await addFiles(event.target.files);
    event.target.value = "";
  });
  byId("run-form").addEventListener("submit", runConverter);
  $("download-zip").addEventListener("click", downloadZip);
  byId("save-list").addEventListener("click", saveAsList);
  byId("close-viewer").addEventListener("click", () => {
    byId("viewer-section").hidden = true;
    viewed = null;
  });
  $("utf8").addEventListener("change", () => byId("utf8-field").classList.remove("offered"));
  await ask({ type: "start", wasm: await programsModule() });
  $("run").disabled = false;
  document.documentElement.dataset.ready = "true";
}

start();
