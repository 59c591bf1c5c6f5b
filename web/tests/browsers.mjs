// What the browser suites share: finding the browsers and the native program, starting a
// browser headless, opening the page from disk (copied alone into an empty folder) or from
// a server on 127.0.0.1, watching everything it asks for, and the native program's run
// that the page's must equal.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import url from "node:url";

export const sourceRoot = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), "../..");
export const pageFile = process.env.ASC2GRP_PAGE ?? path.join(sourceRoot, "build/web/asc2grp.html");
// The native programs the web build makes beside the page, from the same source.
export const nativeAsc2grp = process.env.ASC2GRP_NATIVE ??
  path.join(path.dirname(pageFile), "native/asc2grp");
export const nativeGrpview = path.join(path.dirname(nativeAsc2grp), "grpview");
export const outputFolder = process.env.ASC2GRP_TEST_OUTPUT ??
  path.join(path.dirname(pageFile), "test-output");

export async function puppeteer() {
  try {
    return (await import("puppeteer-core")).default;
  } catch (error) {
    throw new Error("puppeteer-core not found: run npm ci in web/ (scripts/test --install does)");
  }
}

// A program on PATH, or the one a setting names; a missing one fails, naming its package.
export function findProgram(setting, names, debianPackage) {
  if (process.env[setting]) return process.env[setting];
  for (const folder of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not here
      }
    }
  }
  throw new Error(`${names[0]} not found: apt-get install ${debianPackage}, or set ${setting}`);
}

export function requireFile(file, hint) {
  if (!fs.existsSync(file)) throw new Error(`${file} not found: ${hint}`);
  return file;
}

// Every temporary folder a suite makes goes when its process ends, whether or not the
// suite removed it itself: copies of the page, browser profiles, lists and downloads.
const temporaryFolders = new Set();
process.on("exit", () => {
  for (const folder of temporaryFolders) {
    try {
      fs.rmSync(folder, { recursive: true, force: true });
    } catch (error) {
      // a browser still writing its profile: the run's own temporary folder goes at its end
    }
  }
});

export function temporaryFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  temporaryFolders.add(folder);
  return folder;
}

// A browser may still be writing its profile as it goes: the folder goes when it can.
function removeProfile(profile) {
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  } catch (error) {
    // left in the temporary folder
  }
}

const asRoot = process.getuid?.() === 0;

// How long a wait for the page may take before it fails: a bound for a page that is
// stuck, never a measure of speed, so long enough for a machine busy with other builds.
export const Patience = 120000;

// Debian's chromium, headless, with nothing of its own going to the network. Chromium will
// not start as root without --no-sandbox, which turns its protection off: given only then.
export async function launchChromium() {
  const driver = await puppeteer();
  const profile = temporaryFolder("asc2grp-chromium-");
  const browser = await driver.launch({
    timeout: Patience,
    protocolTimeout: Patience,
    executablePath: findProgram("ASC2GRP_CHROMIUM", ["chromium", "chromium-browser"], "chromium"),
    headless: true,
    userDataDir: profile,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", ...(asRoot ? ["--no-sandbox"] : [])],
  });
  browser.on("disconnected", () => removeProfile(profile));
  return browser;
}

// Debian's firefox-esr, headless, driven over WebDriver BiDi.
export async function launchFirefox() {
  const driver = await puppeteer();
  const profile = temporaryFolder("asc2grp-firefox-");
  const browser = await driver.launch({
    browser: "firefox",
    timeout: Patience,
    protocolTimeout: Patience,
    executablePath: findProgram("ASC2GRP_FIREFOX", ["firefox-esr", "firefox"], "firefox-esr"),
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {
      "network.captive-portal-service.enabled": false,
      "app.update.enabled": false,
      "browser.safebrowsing.malware.enabled": false,
      "browser.safebrowsing.phishing.enabled": false,
      "network.connectivity-service.enabled": false,
    },
  });
  browser.on("disconnected", () => removeProfile(profile));
  // Firefox loads pages from disk in a process of their own, which ends with the last such
  // tab and starts again with the next. Started afresh for the page, it now and then never
  // became ready, and the whole browser stopped answering (about 1 load in 10 in a loop of
  // open and close on two busy cores; never with a plain page, never while another page from
  // disk stayed open): a tab of a plain page from disk stays open for the browser's life,
  // so that the page always meets that process running.
  const keeper = path.join(profile, "keeper.html");
  fs.writeFileSync(keeper, "<!doctype html><title>keeper</title>");
  const tab = await browser.newPage();
  await tab.goto(url.pathToFileURL(keeper).href);
  return browser;
}

// The page copied alone into an empty folder, as a person would keep it.
export function pageAlone() {
  requireFile(pageFile, "build it with cmake --preset web && cmake --build --preset web");
  const folder = temporaryFolder("asc2grp-page-");
  const copy = path.join(folder, "asc2grp.html");
  fs.copyFileSync(pageFile, copy);
  return { url: url.pathToFileURL(copy).href, folder };
}

// A server on 127.0.0.1 that serves the page at / and counts every other request it gets.
export async function servePage() {
  const page = fs.readFileSync(requireFile(pageFile, "build the web preset"));
  const server = http.createServer((request, response) => {
    if (request.url === "/" || request.url === "/asc2grp.html") {
      response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      response.end(page);
      return;
    }
    server.strayRequests.push(request.url);
    response.writeHead(404);
    response.end();
  });
  server.strayRequests = [];
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  server.pageUrl = `http://127.0.0.1:${server.address().port}/asc2grp.html`;
  return server;
}

// Opens the page at `address` in a new tab and records what must never happen: a request
// for anything but the page itself and its own blobs, an uncaught error, a console error.
// `beforeLoad`, a function, runs in the page before any of its own scripts.
export async function openPage(browser, address, { beforeLoad } = {}) {
  const page = await browser.newPage();
  page.setDefaultTimeout(Patience);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const watch = { requests: [], errors: [] };
  page.on("request", (request) => {
    const asked = request.url();
    if (asked !== address && !asked.startsWith("blob:") && !asked.startsWith("data:")) {
      watch.requests.push(asked);
    }
  });
  page.on("pageerror", (error) => watch.errors.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") watch.errors.push(`console error: ${message.text()}`);
  });
  await page.goto(address);
  // Twice, on a busy machine, Firefox's first page of a fresh profile never became ready,
  // with no error from the page, and the cause is not known: such a page is said, with
  // what it logged, and loaded once more, so that the run shows it without failing on it.
  try {
    await page.waitForSelector("html[data-ready]", { timeout: Patience / 4 });
  } catch (error) {
    process.stderr.write(`the page at ${address} was not ready after ${Patience / 4000} s ` +
      `(${JSON.stringify(watch.errors)}); loading it once more\n`);
    await page.reload();
    await page.waitForSelector("html[data-ready]");
  }
  return { page, watch };
}

// Closes the page as a person leaves it: "asked" when the browser asks first (the question
// is dismissed, and the page stays), "closed" when it closes. Nothing is timed: the page
// either asks or closes.
export function leavePage(page) {
  return new Promise((resolve, reject) => {
    page.once("dialog", async (dialog) => {
      await dialog.dismiss();
      resolve(dialog.type() === "beforeunload" ? "asked" : `asked by a ${dialog.type()}`);
    });
    page.once("close", () => resolve("closed"));
    page.close({ runBeforeUnload: true }).catch(reject);
  });
}

export const testId = (id) => `[data-testid="${id}"]`;

// Adds files to the page's folder through its file input.
export async function addFiles(page, ...files) {
  const input = await page.$(testId("add-files"));
  await input.uploadFile(...files);
}

// Clicks what `selector` names as a person would: once it is in sight and drawn. The
// folder draws only the rows near its visible part, so a row scrolled to may be drawn
// anew in the browser's next frames, and a click before that would land where the row
// was last drawn.
export async function clickInSight(page, selector) {
  await page.$eval(selector, (element) => new Promise((resolve) => {
    element.scrollIntoView({ block: "center" });
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
  await page.click(selector);
}

export async function waitForRow(page, shownName) {
  await page.waitForSelector(`${testId("folder")} tr[data-file="${shownName}"]`);
}

// Presses `chord`, its last key with those before it held down: ["Control", "End"].
export async function pressChord(page, chord) {
  for (const key of chord.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(chord[chord.length - 1]);
  for (const key of chord.slice(0, -1)) await page.keyboard.up(key);
}

// Moves in the folder's grid from the item that takes Tab by `chords`, pressed in turn,
// and returns the name of the row that focus is then in.
export async function moveInFolder(page, chords) {
  await page.focus(`${testId("folder")} tbody [tabindex="0"]`);
  for (const chord of chords) await pressChord(page, chord);
  return page.evaluate(() => document.activeElement.closest("tr")?.dataset.file);
}

// The folder's rows as a person meets them scrolling the folder from its top to its end
// (the page draws only the rows near its visible part), each [place, name, size, entries],
// `place` its aria-rowindex; the folder is left scrolled as it was. With `shownName`, the
// scrolling stops at that file's row, which is left in sight.
export async function rowsOfFolder(page, shownName) {
  return page.$eval(testId("folder"), async (table, wanted) => {
    const box = table.closest(".scroll");
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    // Each group of rows within the folder's visible part holds its rows.
    const inPlace = () => {
      const view = box.getBoundingClientRect();
      return [...table.tBodies].every((group) => {
        const at = group.getBoundingClientRect();
        return at.bottom <= view.top || at.top >= view.bottom || !group.classList.contains("away");
      });
    };
    const settled = async () => {
      for (let i = 0; i < 600 && !inPlace(); ++i) await frame();
      await frame();
    };
    const was = box.scrollTop;
    const seen = new Map();
    for (let top = 0; ; top = box.scrollTop + box.clientHeight) {
      box.scrollTop = top;
      await settled();
      for (const row of table.querySelectorAll("tr[data-file]")) {
        seen.set(Number(row.getAttribute("aria-rowindex")), [row.dataset.file,
          row.children[1].textContent, row.children[2].textContent]);
        if (row.dataset.file === wanted) {
          row.scrollIntoView({ block: "nearest" });
          await settled();
          return [];
        }
      }
      if (box.clientHeight === 0 || box.scrollTop + box.clientHeight >= box.scrollHeight - 1) {
        break;
      }
    }
    box.scrollTop = was;
    await settled();
    return [...seen].sort((a, b) => a[0] - b[0]).map(([place, row]) => [place, ...row]);
  }, shownName ?? null);
}

// Drops `files`, each [name, bytes], on the page as a script can: File objects in a
// DataTransfer, whose names may be anything, "/" and "\\" among them.
export async function dropFiles(page, files) {
  await page.evaluate((all) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of all) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], name));
    }
    document.querySelector("main").dispatchEvent(
      new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(([name, bytes]) => [name, Buffer.from(bytes).toString("base64")]));
}

// Drops files and folders of the disk on the page, as a file manager does (Chromium), at
// the point `at` of the window; `whileOver` runs once they are dragged over it.
export async function dropPaths(page, paths, { at = { x: 10, y: 10 }, whileOver } = {}) {
  const devtools = await page.createCDPSession();
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  for (const type of ["dragEnter", "dragOver"]) {
    await devtools.send("Input.dispatchDragEvent", { type, ...at, data });
  }
  await whileOver?.();
  await devtools.send("Input.dispatchDragEvent", { type: "drop", ...at, data });
}

// Writes the file `file` of the disk again with `bytes`, modified a minute later than now,
// as an editor saves a list after it was added to the page.
export function rewriteOnDisk(file, bytes) {
  fs.writeFileSync(file, bytes);
  const later = new Date(Date.now() + 60000);
  fs.utimesSync(file, later, later);
}

// What the page says of each list changed on disk since it was added, once it says it.
export async function changedOnDiskShown(page) {
  await page.waitForSelector(testId("changed-on-disk"));
  return page.$$eval(testId("changed-on-disk"), (all) => all.map((said) => said.textContent));
}

// Adds a list again through the button its sentence offers, which opens the picker.
export async function addAgainInPage(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser(),
    page.click(`${testId("changed-on-disk")} button`)]);
  await chooser.accept([file]);
  await page.waitForSelector(testId("changed-on-disk"), { hidden: true });
}

// Types the answers and runs asc2grp; returns the console's text and exit status.
export async function runInPage(page, { name, id, utf8 = false }) {
  if (name !== undefined) {
    await page.$eval(testId("answer-name"), (input, value) => { input.value = value; }, name);
  }
  await page.$eval(testId("answer-id"), (input, value) => { input.value = value; }, id);
  const box = await page.$(testId("utf8"));
  if ((await box.evaluate((input) => input.checked)) !== utf8) await box.click();
  await page.click(testId("run"));
  return consoleWhenDone(page);
}

// Starts a run as runInPage does, without waiting for its end.
export async function startRun(page, { name, id }) {
  if (name !== undefined) {
    await page.$eval(testId("answer-name"), (input, value) => { input.value = value; }, name);
  }
  await page.$eval(testId("answer-id"), (input, value) => { input.value = value; }, id);
  await page.click(testId("run"));
}

export async function consoleWhenDone(page) {
  await page.waitForSelector(`${testId("console")}[data-exit-status]`);
  return page.$eval(testId("console"), (element) => ({
    status: Number(element.dataset.exitStatus),
    text: element.textContent,
  }));
}

// The screen a terminal shows for `bytes` (code page 437): CR back to the line's start, LF
// to the next line.
export function screenOf(bytes) {
  const text = execFileSync("python3",
    ["-c", "import sys; sys.stdout.write(sys.stdin.buffer.read().decode('cp437'))"],
    { input: bytes, maxBuffer: 1 << 28 }).toString("utf8");
  const lines = [];
  let line = "";
  let column = 0;
  for (const character of text) {
    if (character === "\r") {
      column = 0;
    } else if (character === "\n") {
      lines.push(line);
      line = "";
      column = 0;
    } else {
      line = line.slice(0, column) + character + line.slice(column + 1);
      column += 1;
    }
  }
  lines.push(line);
  return lines.join("\n");
}

// The native program's run in a fresh folder holding `files`, with `input` as its
// standard input: its console, exit status and every group file it left.
export function nativeRun(files, input, args = []) {
  requireFile(nativeAsc2grp, "build it with cmake --preset web && cmake --build --preset " +
    "web, or set ASC2GRP_NATIVE");
  const folder = temporaryFolder("asc2grp-native-");
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const result = spawnSync(nativeAsc2grp, args, { cwd: folder, input });
    const made = {};
    for (const name of fs.readdirSync(folder, { encoding: "buffer" })) {
      if (!(name.toString("latin1") in files)) {
        made[name.toString("latin1")] = fs.readFileSync(Buffer.concat([Buffer.from(`${folder}/`), name]));
      }
    }
    return { status: result.status, stdout: result.stdout, stderr: result.stderr, files: made };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Lets the page's downloads land in `folder` (Chromium).
export async function downloadsTo(page, folder) {
  const devtools = await page.createCDPSession();
  // A page of a browser context of its own downloads as that context is told to.
  const context = page.browserContext().id;
  await devtools.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder,
    ...(context ? { browserContextId: context } : {}) });
}

export async function downloaded(folder, name, timeout = Patience) {
  const file = path.join(folder, name);
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${name} was not downloaded`);
}

// The entries of a .zip as a zip tool reads them (Python's zipfile, which checks each
// file's CRC): name as the tool shows it, its flags, and its bytes.
export function unzip(file) {
  const script = "import base64, json, sys, zipfile\n" +
    "z = zipfile.ZipFile(sys.argv[1])\n" +
    "print(json.dumps([[i.filename, i.flag_bits, base64.b64encode(z.read(i)).decode()] " +
    "for i in z.infolist()]))\n";
  const listed = JSON.parse(execFileSync("python3", ["-c", script, file],
    { maxBuffer: 1 << 28 }).toString());
  return listed.map(([name, flags, bytes]) => ({ name, flags, bytes: Buffer.from(bytes, "base64") }));
}

// The name of each entry of a .zip as its bytes stand in the central directory and in
// the entry's own header: [central, local].
export function zipEntryNames(zip) {
  const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  const names = [];
  let at = zip.readUInt32LE(end + 16);
  for (let i = 0; i < zip.readUInt16LE(end + 10); ++i) {
    const length = zip.readUInt16LE(at + 28);
    const local = zip.readUInt32LE(at + 42);
    names.push([zip.subarray(at + 46, at + 46 + length),
      zip.subarray(local + 30, local + 30 + zip.readUInt16LE(local + 26))]);
    at += 46 + length + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
  return names;
}

export function saveScreenshot(page, name) {
  fs.mkdirSync(outputFolder, { recursive: true });
  return page.screenshot({ path: path.join(outputFolder, name), fullPage: true });
}

// Whether the element that `selector` finds lies whole in the window as `page` shows it
// now, with its box and the window's size to say why not.
export async function inSight(page, selector) {
  const box = await page.$eval(selector, (element) => {
    const { top, bottom, left, right } = element.getBoundingClientRect();
    return { top, bottom, left, right, width: innerWidth, height: innerHeight };
  });
  const whole = box.top >= 0 && box.bottom <= box.height && box.left >= 0 &&
    box.right <= box.width;
  return { whole, box: JSON.stringify(box) };
}
