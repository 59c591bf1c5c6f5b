// The page as a person uses it, in Debian's chromium, headless: opened from disk (copied
// alone into an empty folder) and from a server on 127.0.0.1, driven through its
// data-testid hooks, its console, exit status and group files compared with the native
// asc2grp's for the same list and answers. Every test also checks that the page asked
// for nothing beyond itself and raised no error.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";

import {
  addAgainInPage, addFiles, changedOnDiskShown, clickInSight, consoleWhenDone, downloaded,
  downloadsTo, dropFiles, dropPaths, inSight, launchChromium, leavePage, moveInFolder,
  nativeGrpview, nativeRun, openPage, pageAlone, pressChord, rewriteOnDisk, rowsOfFolder,
  runInPage, saveScreenshot, screenOf, servePage, sourceRoot, startRun, temporaryFolder, testId,
  unzip, waitForRow, zipEntryNames,
} from "./browsers.mjs";

const phoneList = path.join(sourceRoot, "examples/phone.txt");

// A line of `width` characters (59 at least) whose columns hold `i`, so every entry differs.
function numberedLine(i, width) {
  const digits = String(i).padStart(6, "0");
  return `Name ${digits}`.padEnd(20) + `Street ${digits}`.padEnd(27) +
    "tail of line".padEnd(width - 47, ".");
}

function numberedList(lines, width = 59) {
  const parts = [];
  for (let i = 0; i < lines; ++i) parts.push(numberedLine(i, width), "\r\n");
  return Buffer.from(parts.join(""), "latin1");
}

const utf8List = Buffer.from("\ufeff" +
  "Müller, Jörg".padEnd(20) + "Straße 4, Köln".padEnd(27) + " tail €\r\n" +
  "Étienne Çañas".padEnd(20) + "Rue de l'Église 12".padEnd(27) + "\r\n" +
  "│box─drawing┘".padEnd(20) + "αßΓ ½°".padEnd(27) + "\r\n", "utf8");

const notUtf8List = Buffer.concat([
  Buffer.from("Anders, Birgit      Harbour Road\r\n", "latin1"),
  Buffer.from("Café in code page 1252\r\nnever read\r\n", "latin1"),
]);

// Saved as a common editor saves "Unicode": UTF-16, low byte first, behind its mark.
const utf16List = Buffer.from("\ufeff" +
  "Müller, Jörg".padEnd(20) + "Straße 4, Köln".padEnd(27) + " tail €\r\n" +
  "│box─drawing┘".padEnd(20) + "αßΓ ½°".padEnd(27) + "\r\n", "utf16le");

const answers = (name, id) => Buffer.from(`${name}\n${id}\n`, "latin1");

let browser;
let server;
let work;

before(async () => {
  browser = await launchChromium();
  server = await servePage();
  work = temporaryFolder("asc2grp-page-test-");
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

function writeList(name, bytes) {
  const folder = fs.mkdtempSync(path.join(work, "list-"));
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}

function assertClean(watch) {
  assert.deepEqual(watch.requests, [], "requests beyond the page");
  assert.deepEqual(watch.errors, [], "errors in the page");
}

// What a screen reader is told of the element `selector`, as Chromium computes it: its
// role, its name and its description.
async function accessibleOf(page, selector) {
  const node = await page.accessibility.snapshot({ root: await page.$(selector),
    interestingOnly: false });
  return { role: node?.role, name: node?.name ?? "", description: node?.description ?? "" };
}

// How a change of the element `selector` is announced: by the live region around it,
// "polite" or "assertive", or "off" outside any.
const liveOf = (page, selector) => page.$eval(selector, (element) => {
  const region = element.closest("[aria-live], [role=status], [role=alert]");
  if (!region) return "off";
  return region.getAttribute("aria-live") ??
    (region.getAttribute("role") === "alert" ? "assertive" : "polite");
});

// The run's status once it says how the run ended, or that it did not start.
async function runSaysAtEnd(page) {
  await page.waitForFunction(() => !["", "Running…"].includes(
    document.querySelector("#run-status").textContent));
  return page.$eval("#run-status", (status) => status.textContent);
}

// Holds the folder's worker's answers in window.heldAnswers while it is an array, until
// window.releaseAnswers(); window.addsAsked counts the adds the page has asked of it. An
// add is then as slow as a test needs, whatever the machine.
function holdWorkerAnswers() {
  const PageWorker = window.Worker;
  window.addsAsked = 0;
  window.heldAnswers = null;
  window.releaseAnswers = () => {
    const held = window.heldAnswers ?? [];
    window.heldAnswers = null;
    for (const deliver of held) deliver();
  };
  window.Worker = class extends PageWorker {
    postMessage(message, ...rest) {
      if (message?.type === "add") window.addsAsked += 1;
      super.postMessage(message, ...rest);
    }

    set onmessage(handler) {
      super.onmessage = (event) => {
        if (window.heldAnswers) {
          window.heldAnswers.push(() => handler.call(this, event));
        } else {
          handler.call(this, event);
        }
      };
    }
  };
}

// The folder's rows, each [name, size, entries], as scrolling through the folder shows them.
async function filesShown(page) {
  return (await rowsOfFolder(page)).map(([, ...row]) => row);
}

// The folder's grid as the browser gives it to assistive technology: the row count it
// says, and each named row's place, null for a row it leaves out (one not drawn, say). The
// count and places are the attributes of the elements behind the grid and the rows.
async function gridAsGiven(page, names) {
  const session = await page.createCDPSession();
  try {
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const attribute = async (node, name) => {
      const { object } = await session.send("DOM.resolveNode",
        { backendNodeId: node.backendDOMNodeId });
      const { result } = await session.send("Runtime.callFunctionOn", {
        objectId: object.objectId, returnByValue: true, arguments: [{ value: name }],
        functionDeclaration: "function (name) { return this.getAttribute(name); }",
      });
      return result.value;
    };
    const grid = nodes.find((node) => node.role?.value === "grid");
    const rows = nodes.filter((node) => node.role?.value === "row" && !node.ignored);
    const places = {};
    for (const name of names) {
      const row = rows.find((node) => node.name?.value.startsWith(`${name} `));
      places[name] = row ? await attribute(row, "aria-rowindex") : null;
    }
    return { rowCount: await attribute(grid, "aria-rowcount"), places };
  } finally {
    await session.detach();
  }
}

// The group files of the folder, downloaded as the .zip, by the names a zip tool shows.
async function zipOfPage(page) {
  const folder = fs.mkdtempSync(path.join(work, "download-"));
  await downloadsTo(page, folder);
  await page.click(testId("download-zip"));
  await downloaded(folder, "group-files.zip", 60000);
  return unzip(path.join(folder, "group-files.zip"));
}

describe("the page in Chromium", () => {
  for (const origin of ["file", "http"]) {
    it(`converts the sample list like the native program, opened over ${origin}`, async () => {
      const address = origin === "file" ? pageAlone().url : server.pageUrl;
      const { page, watch } = await openPage(browser, address);
      await addFiles(page, phoneList);
      await waitForRow(page, "phone.txt");
      // Picking a list puts its name in the first answer.
      assert.equal(await page.$eval(testId("answer-name"), (input) => input.value), "phone.txt");
      const shown = await runInPage(page, { id: "ab" });
      const native = nativeRun({ "phone.txt": fs.readFileSync(phoneList) },
        answers("phone.txt", "ab"));
      assert.equal(shown.status, native.status);
      assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
      assert.deepEqual(await filesShown(page), [["phone.txt", "419 bytes", ""],
        ["AB0.GRP", "1,094 bytes", "12"]]);
      const zip = await zipOfPage(page);
      assert.deepEqual(zip.map((file) => file.name), ["AB0.GRP"]);
      assert.deepEqual(zip[0].bytes, native.files["AB0.GRP"]);
      await saveScreenshot(page, `sample-${origin}.png`);
      assertClean(watch);
      await page.close();
    });
  }

  it("converts the sample list in one click into the README's AB0.GRP", async () => {
    // A first visit, in a browser context of its own: the lines that offer it are open.
    const context = await browser.createBrowserContext();
    const { page, watch } = await openPage(context, pageAlone().url);
    await page.click(testId("sample"));
    const shown = await consoleWhenDone(page);
    const native = nativeRun({ "phone.txt": fs.readFileSync(phoneList) },
      answers("phone.txt", "ab"));
    assert.equal(shown.status, 0);
    assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    // The answers the sample was run with are the ones shown, and the run's end takes
    // focus from the button, as after Run.
    assert.deepEqual(await page.evaluate(() => [
      document.querySelector('[data-testid="answer-name"]').value,
      document.querySelector('[data-testid="answer-id"]').value, document.activeElement.id]),
    ["phone.txt", "ab", "run-status"]);
    assert.deepEqual(await filesShown(page), [["phone.txt", "419 bytes", ""],
      ["AB0.GRP", "1,094 bytes", "12"]]);
    const zip = await zipOfPage(page);
    assert.deepEqual(zip.map((file) => file.name), ["AB0.GRP"]);
    assert.deepEqual(zip[0].bytes, native.files["AB0.GRP"]);
    assertClean(watch);
    await context.close();
  });

  it("opens the lines for a newcomer on the first visit and folds them after", async () => {
    // A browser context of its own: a first visit, whatever the other tests opened.
    const context = await browser.createBrowserContext();
    try {
      const address = pageAlone().url;
      const isOpen = (page) => page.$eval(testId("about"), (about) => about.open);
      const first = await openPage(context, address);
      assert.equal(await isOpen(first.page), true);
      const second = await openPage(context, address);
      assert.equal(await isOpen(second.page), false);
      // Opened again, they stay open at the next visit.
      await second.page.click(`${testId("about")} summary`);
      const third = await openPage(context, address);
      assert.equal(await isOpen(third.page), true);
      for (const { watch } of [first, second, third]) assertClean(watch);
    } finally {
      await context.close();
    }
  });

  it("converts a 99,000-line list into the 1000 group files the native program makes",
    async () => {
      // Long lines, whose tails the program reads past: a run long enough to be watched.
      const list = numberedList(99000, 2000);
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, writeList("big.txt", list));
      await waitForRow(page, "big.txt");
      const shown = await runInPage(page, { id: "ab" });
      const native = nativeRun({ "big.txt": list }, answers("big.txt", "ab"));
      assert.equal(shown.status, 0);
      assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
      // Every file has its row, in order, with its size and count, in sight or not.
      const groupRows =
        Array.from({ length: 1000 }, (_, i) => [`AB${i}.GRP`, "9,011 bytes", "99"]);
      assert.deepEqual(await filesShown(page),
        [["big.txt", "198,198,000 bytes", ""], ...groupRows]);
      // A screen reader is told the grid's 1002 rows (the heading's row, the list's, then
      // the group files') and given the rows in sight, each with its place among them; a row
      // out of sight is given once the person moves to it in the grid.
      assert.deepEqual(await gridAsGiven(page, ["big.txt", "AB0.GRP", "AB697.GRP"]),
        { rowCount: "1002", places: { "big.txt": "2", "AB0.GRP": "3", "AB697.GRP": null } });
      // From the last row, 30 pages and 2 rows up.
      assert.equal(await moveInFolder(page, [["Control", "End"], ...Array(30).fill(["PageUp"]),
        ["ArrowUp"], ["ArrowUp"]]), "AB697.GRP");
      assert.deepEqual(await gridAsGiven(page, ["AB697.GRP"]),
        { rowCount: "1002", places: { "AB697.GRP": "700" } });
      // Scrolled away from, the item moved to still takes Tab.
      await page.$eval(testId("folder"), (table) => new Promise((resolve) => {
        table.closest(".scroll").scrollTop = 0;
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 100)));
      }));
      await page.keyboard.press("Tab");
      await pressChord(page, ["Shift", "Tab"]);
      assert.equal(await page.evaluate(() => document.activeElement.closest("tr")?.dataset.file),
        "AB697.GRP");
      const zip = await zipOfPage(page);
      assert.equal(zip.length, 1000);
      const made = Object.keys(native.files).sort();
      assert.deepEqual(zip.map((file) => file.name).sort(), made);
      for (const file of zip) assert.ok(file.bytes.equals(native.files[file.name]), file.name);
      assertClean(watch);
      await page.close();
    });

  it("puts every row in its place when a run adds files before the rows in sight",
    async () => {
      // 50 group files, three groups of rows; then 50 more that come before them.
      const list = numberedList(4950);
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, writeList("list.txt", list));
      await waitForRow(page, "list.txt");
      assert.equal((await runInPage(page, { id: "ab" })).status, 0);
      await filesShown(page);
      // The folder scrolled to its end: the rows in sight are the last ones.
      await page.$eval(testId("folder"), (table) => new Promise((resolve) => {
        const box = table.closest(".scroll");
        box.scrollTop = box.scrollHeight;
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      }));
      // The console of the first run is longer than the console writes at once; the next
      // run's console never shows any of it.
      const shownBefore = await page.evaluateHandle(() => {
        const shown = document.querySelector('[data-testid="console"]');
        const seen = { lines: shown.textContent.split("\n").length, stale: false };
        new MutationObserver(() => {
          if (shown.textContent.includes("AB0")) seen.stale = true;
        }).observe(shown, { subtree: true, childList: true, characterData: true });
        return seen;
      });
      assert.equal((await runInPage(page, { id: "aa" })).status, 0);
      const before = await shownBefore.jsonValue();
      assert.ok(before.lines > 200, `the first run's console has ${before.lines} lines`);
      assert.equal(before.stale, false, "the second run's console showed the first run's");
      const rows = (id) =>
        Array.from({ length: 50 }, (_, i) => [`${id}${i}.GRP`, "9,011 bytes", "99"]);
      assert.deepEqual(await filesShown(page), [["list.txt", "301,950 bytes", ""],
        ...rows("AA"), ...rows("AB")]);
      // Each row says its new place: the rows of the first run moved 50 down.
      assert.deepEqual((await rowsOfFolder(page)).map(([place]) => place),
        Array.from({ length: 101 }, (_, i) => i + 2));
      assertClean(watch);
      await page.close();
    });

  it("offers the UTF-8 switch when the hint says so, and converts with it", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, writeList("utf8.txt", utf8List));
    await waitForRow(page, "utf8.txt");
    const first = await runInPage(page, { id: "ab" });
    const plain = nativeRun({ "utf8.txt": utf8List }, answers("utf8.txt", "ab"));
    assert.equal(first.text, screenOf(Buffer.concat([plain.stdout, plain.stderr])));
    assert.match(first.text, /looks like UTF-8/);
    assert.equal(await page.$eval("#utf8-field", (field) => field.classList.contains("offered")),
      true, "the switch is offered");
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), "utf8");
    // The switch that takes focus is described by the hint that offers it, which is
    // announced as it comes.
    const hint = plain.stderr.toString("latin1").trim();
    assert.match(hint, /^asc2grp: the list looks like UTF-8;/);
    assert.equal((await accessibleOf(page, testId("utf8"))).description, hint);
    assert.equal(await liveOf(page, "#utf8-hint"), "polite");
    const second = await runInPage(page, { id: "ab", utf8: true });
    const native = nativeRun({ "utf8.txt": utf8List }, answers("utf8.txt", "ab"), ["--utf8"]);
    assert.equal(second.status, 0);
    assert.equal(second.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    const zip = await zipOfPage(page);
    assert.deepEqual(zip[0].bytes, native.files["AB0.GRP"]);
    assertClean(watch);
    await page.close();
  });

  it("converts a UTF-16 list, and shows the hints on lists that are not what they seem",
    async () => {
      const lists = {
        "utf16.txt": utf16List,
        "nomark.txt": Buffer.from("Müller\r\nStraße\r\n", "utf16le"),
        "sheet.txt": Buffer.from("PK\x03\x04\x14\x00\x06\x00\r\n", "latin1"),
      };
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, ...Object.entries(lists).map(([name, bytes]) => writeList(name, bytes)));
      await waitForRow(page, "sheet.txt");
      for (const [name, said] of [["utf16.txt", null], ["nomark.txt", /looks like UTF-16 without/],
        ["sheet.txt", /looks like a zip file/]]) {
        const shown = await runInPage(page, { name, id: "ab" });
        const native = nativeRun({ [name]: lists[name] }, answers(name, "ab"));
        assert.equal(native.status, 0, name);
        assert.equal(shown.status, 0, name);
        assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])), name);
        if (said) assert.match(shown.text, said, name);
        if (name === "utf16.txt") {
          assert.equal(native.stderr.length, 0);
          assert.deepEqual((await zipOfPage(page))[0].bytes, native.files["AB0.GRP"]);
        }
      }
      assertClean(watch);
      await page.close();
    });

  it("stops with 1104 on a list that is not UTF-8, as the native program does", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, writeList("cafe.txt", notUtf8List));
    await waitForRow(page, "cafe.txt");
    const shown = await runInPage(page, { id: "ab", utf8: true });
    const native = nativeRun({ "cafe.txt": notUtf8List }, answers("cafe.txt", "ab"), ["--utf8"]);
    assert.equal(native.status, 1);
    assert.equal(shown.status, 1);
    // The console shows both streams, as a screen does: the hint that the group file is
    // left incomplete stands below the report, which ends without a line end.
    assert.equal(shown.text,
      screenOf(Buffer.concat([native.stdout, Buffer.from("\r\n"), native.stderr])));
    assert.match(shown.text, /Problem 1104: List line 2 is not UTF-8\.\nasc2grp: AB0\.GRP is left /);
    // The status says which line, as the report does, and is announced; so is the hint.
    const said = "Exit status 1: the report above says what failed: with --utf8, bytes " +
      "among the first 47 characters of line 2 are not UTF-8.";
    assert.equal(await page.$eval("#run-status", (status) => status.textContent), said);
    assert.equal(await liveOf(page, "#run-status"), "polite");
    assert.deepEqual(await accessibleOf(page, "#run-status"),
      { role: "status", name: said, description: "" });
    assert.deepEqual(await page.$$eval(`${testId("hints")} p`, (all) =>
      all.map((hint) => hint.textContent)), [native.stderr.toString("latin1").trim()]);
    assert.equal(await liveOf(page, `${testId("hints")} p`), "polite");
    // A group file with not even its header is no group file, whatever made it.
    assert.deepEqual(await filesShown(page), [["cafe.txt", `${notUtf8List.length} bytes`, ""],
      ["AB0.GRP", "0 bytes", "invalid"]]);
    assertClean(watch);
    await page.close();
  });

  it("reads the list anew at each run: one changed since it was added stops with 161",
    async () => {
      const file = writeList("list.txt", fs.readFileSync(phoneList));
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, file);
      await waitForRow(page, "list.txt");
      assert.equal((await runInPage(page, { id: "ab" })).status, 0);
      // The browser holds the file as it was chosen, and refuses to read it once changed:
      // a second run must not convert what the first one read.
      fs.writeFileSync(file, numberedList(3));
      const later = new Date(Date.now() + 60000);
      fs.utimesSync(file, later, later);
      const shown = await runInPage(page, { id: "ab" });
      assert.equal(shown.status, 161);
      assert.equal(shown.text, "ASCII input file name: list.txt\nGroup ID [up to 5 letters]: ab\n" +
        "Runtime error 161 at 0001:0001.\n");
      assertClean(watch);
      await page.close();
    });

  it("shows a dropped valid and a dropped broken group file in the viewer", async () => {
    // The sample list with a letter of code page 437's upper half: Ä (0x8E).
    const accented = Buffer.from(fs.readFileSync(phoneList, "latin1").replace("Anders", "\x8enders"),
      "latin1");
    const good = nativeRun({ "phone.txt": accented }, answers("phone.txt", "ab")).files["AB0.GRP"];
    const { page, watch } = await openPage(browser, pageAlone().url);
    // Dropped anywhere on the page, as a person drags them from a file manager.
    await dropFiles(page, [["GOOD.GRP", good], ["BAD.GRP", good.subarray(0, 100)],
      ["--AB0.GRP", good]]);
    await waitForRow(page, "GOOD.GRP");
    await waitForRow(page, "BAD.GRP");
    // A name that starts like an option, as the identifier --ab makes --AB0.GRP.
    await waitForRow(page, "--AB0.GRP");
    await clickInSight(page, `tr[data-file="--AB0.GRP"] button[aria-label^="Open"]`);
    await page.waitForFunction(() =>
      document.querySelector("#viewer-title")?.textContent === "--AB0.GRP");
    assert.equal(await page.$eval("#viewer-verdict", (p) => p.textContent), "Valid: 12 entries.");
    await clickInSight(page, `tr[data-file="GOOD.GRP"] button[aria-label^="Open"]`);
    await page.waitForSelector(`${testId("viewer")}[data-verdict="valid"]`);
    assert.equal(await page.$eval("#viewer-verdict", (p) => p.textContent), "Valid: 12 entries.");
    const rows = await page.$$eval(`${testId("viewer")} tbody tr`, (all) =>
      all.map((row) => [...row.children].map((cell) => cell.textContent)));
    assert.equal(rows.length, 12);
    assert.deepEqual(rows[0], ["1", "Änders, Birgit", "", "Harbour Road 12", ""]);
    // Saved as a list in UTF-8, it is what the native grpview --list --utf8 writes.
    const folder = fs.mkdtempSync(path.join(work, "download-"));
    await downloadsTo(page, folder);
    await page.click("#list-utf8");
    await page.click("#save-list");
    const list = await downloaded(folder, "GOOD.txt");
    fs.writeFileSync(path.join(folder, "GOOD.GRP"), good);
    const native = spawnSync(nativeGrpview, ["--list", "--utf8", "GOOD.GRP"], { cwd: folder });
    assert.equal(native.status, 0);
    assert.ok(list.equals(native.stdout), "the list saved is grpview's");
    // The list is named after the group file without its extension, in whatever case.
    await dropFiles(page, [["low.grp", good]]);
    await waitForRow(page, "low.grp");
    await openInViewer(page, "low.grp");
    await page.click("#save-list");
    assert.ok((await downloaded(folder, "low.txt")).equals(native.stdout), "low.txt");
    await clickInSight(page, `tr[data-file="BAD.GRP"] button[aria-label^="Open"]`);
    await page.waitForSelector(`${testId("viewer")}[data-verdict="invalid"]`);
    assert.equal(await page.$eval("#viewer-verdict", (p) => p.textContent),
      "Invalid at byte 100: the file ends inside an entry the header counts.");
    assert.equal(await page.$$eval(`${testId("viewer")} tbody tr`, (all) => all.length), 0);
    assertClean(watch);
    await page.close();
  });

  it("names the group files in the .zip by their code page 437 bytes", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, phoneList);
    await waitForRow(page, "phone.txt");
    // é and ä are typed; the program upper-cases them in code page 437: É and Ä.
    const shown = await runInPage(page, { id: "éä" });
    const native = nativeRun({ "phone.txt": fs.readFileSync(phoneList) },
      Buffer.from("phone.txt\n\x82\x84\n", "latin1"));
    assert.equal(shown.status, 0);
    assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    await waitForRow(page, "ÉÄ0.GRP");
    const zip = await zipOfPage(page);
    // No UTF-8 flag: a zip tool reads the name as code page 437.
    assert.deepEqual(zip.map((file) => [file.name, file.flags & 0x800]), [["ÉÄ0.GRP", 0]]);
    assert.deepEqual(zip[0].bytes, native.files["\x90\x8e0.GRP"]);
    assertClean(watch);
    await page.close();
  });

  it("leaves a group file whose name holds a backslash out of the .zip, and says so", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, phoneList);
    await waitForRow(page, "phone.txt");
    assert.equal((await runInPage(page, { id: "ab" })).status, 0);
    // A backslash is a character like any other to the program, as on POSIX.
    assert.equal((await runInPage(page, { id: "a\\b" })).status, 0);
    // The row is named as shown, the backslash as \\; in a CSS selector a backslash is an
    // escape, so the row is looked for by its data.
    await page.waitForFunction((name) => [...document.querySelectorAll("tr[data-file]")]
      .some((row) => row.dataset.file === name), {}, "A\\\\B0.GRP");
    const zip = await zipOfPage(page);
    assert.deepEqual(zip.map((file) => file.name), ["AB0.GRP"]);
    assert.equal(await page.$eval("#folder-status", (p) => p.textContent),
      "Not in the .zip, as an unzip tool would write it outside its folder: A\\\\B0.GRP. " +
      "Rename to add.");
    // Left out of the .zip, it is not downloaded: leaving the page asks first.
    assert.equal(await leavePage(page), "asked", "the page stays");
    assertClean(watch);
    await page.close();
  });

  it("works by keyboard alone, labels every control and fits a 360-pixel screen", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await page.setViewport({ width: 360, height: 740 });
    await addFiles(page, phoneList);
    await waitForRow(page, "phone.txt");
    // The folder's name cells by the file's name, anything else by its hook, label or id.
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      if (element.tagName === "TH") return `name of ${element.closest("tr").dataset.file}`;
      return element.dataset.testid ?? element.getAttribute("aria-label") ?? element.id;
    });
    const press = async (key, modifier) => {
      if (modifier) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      if (modifier) await page.keyboard.up(modifier);
    };
    const tabTo = async (target, limit = 12) => {
      for (let i = 0; i < limit; ++i) {
        await press("Tab");
        if ((await focused()) === target) return;
      }
      assert.fail(`Tab never reached ${target}`);
    };
    // The first stop is the link past the folder, to the console.
    await page.evaluate(() => document.activeElement.blur());
    await tabTo("skip", 1);
    await press("Enter");
    assert.equal(await focused(), "run-title");
    await tabTo("answer-name", 1);
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.type("phone.txt");
    await tabTo("answer-id", 1);
    await page.keyboard.type("kb");
    await tabTo("utf8", 1);
    await tabTo("run", 1);
    await press("Enter");
    const shown = await consoleWhenDone(page);
    assert.equal(shown.status, 0);
    await waitForRow(page, "KB0.GRP");
    // The run's end takes focus, where it is said.
    assert.equal(await focused(), "run-status");
    // Back to the folder, one stop for Tab, and within it by the arrow keys to KB0.GRP's
    // Open, below the list.
    for (let i = 0; i < 12 && !(await focused()).startsWith("name of "); ++i) {
      await press("Tab", "Shift");
    }
    assert.equal(await focused(), "name of phone.txt");
    await press("ArrowDown");
    assert.equal(await focused(), "name of KB0.GRP");
    await press("ArrowRight");
    assert.equal(await focused(), "Open KB0.GRP in the viewer");
    await press("Enter");
    await page.waitForSelector(`${testId("viewer")}[data-verdict="valid"]`);
    // Close gives focus back to the row opened.
    await tabTo("close-viewer");
    await press("Enter");
    assert.equal(await focused(), "Open KB0.GRP in the viewer");
    await press("Enter");
    await page.waitForSelector(`${testId("viewer")}[data-verdict="valid"]`);
    const unlabelled = await page.evaluate(() => [
      ...[...document.querySelectorAll("input")].filter((input) => input.labels.length === 0)
        .map((input) => input.outerHTML),
      ...[...document.querySelectorAll("button")].filter((button) =>
        !(button.getAttribute("aria-label") || button.textContent.trim())).map((b) => b.outerHTML),
    ]);
    assert.deepEqual(unlabelled, []);
    // The status that took focus at the run's end is named by what it says, and the
    // viewer's table, which scrolls on a narrow screen, is named too.
    assert.deepEqual(await accessibleOf(page, "#run-status"), { role: "status",
      name: "Exit status 0: the list was converted.", description: "" });
    assert.equal((await accessibleOf(page, "#viewer-section .scroll")).name, "The file's entries");
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} pixels wide`);
    await saveScreenshot(page, "keyboard-360.png");
    assertClean(watch);
    await page.close();
  });

  it("keeps the folder one stop for Tab, whatever it holds, with the arrow keys within",
    async () => {
      const context = await browser.createBrowserContext();
      const { page, watch } = await openPage(context, pageAlone().url);
      const focused = () => page.evaluate(() => {
        const element = document.activeElement;
        if (element.tagName === "TH") return `name of ${element.closest("tr").dataset.file}`;
        return element.getAttribute("aria-label") ?? element.dataset.testid ?? element.id;
      });
      // Tab presses from the file picker to the first answer.
      const tabsToAnswer = async () => {
        await page.focus(testId("add-files"));
        for (let count = 1; count <= 50; ++count) {
          await page.keyboard.press("Tab");
          if ((await focused()) === "answer-name") return count;
        }
        return Infinity;
      };
      await page.click(testId("sample"));
      await consoleWhenDone(page);
      // The file picker, the folder, the .zip's button, the answer.
      assert.equal(await tabsToAnswer(), 3);
      await addFiles(page, writeList("big.txt", numberedList(99000)));
      await waitForRow(page, "big.txt");
      assert.equal((await runInPage(page, { name: "big.txt", id: "ab" })).status, 0);
      assert.equal(await tabsToAnswer(), 3);
      // Within the folder: the last row and back, ten rows a page, a row's buttons.
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      // The stop stays where it was, on the sample list, now below big.txt.
      assert.equal(await focused(), "name of phone.txt");
      const keys = [
        [["Control", "End"], "Rename AB999.GRP"], [["ArrowDown"], "Rename AB999.GRP"],
        [["Home"], "name of AB999.GRP"], [["End"], "Rename AB999.GRP"],
        [["PageUp"], "Rename AB989.GRP"], [["ArrowLeft"], "Download AB989.GRP"],
        [["Control", "Home"], "name of big.txt"], [["PageDown"], "name of AB8.GRP"],
        [["PageUp"], "name of big.txt"], [["ArrowDown"], "name of phone.txt"],
        [["ArrowRight"], "Use phone.txt as the list"],
        [["ArrowDown"], "Open AB0.GRP in the viewer"]];
      for (const [chord, expected] of keys) {
        await pressChord(page, chord);
        assert.equal(await focused(), expected, chord.join("+"));
      }
      // Left where it was, the folder's stop for Tab is the button last moved to.
      assert.equal(await tabsToAnswer(), 3);
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      assert.equal(await focused(), "Open AB0.GRP in the viewer");
      assertClean(watch);
      await context.close();
    });

  it("keeps every action of every row and every console line within 360 pixels", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await page.setViewport({ width: 360, height: 740 });
    await addFiles(page, phoneList, writeList("utf8.txt", utf8List));
    await dropFiles(page, [["LONGGROUPNAME1234.GRP", sampleGroupFile()]]);
    await waitForRow(page, "LONGGROUPNAME1234.GRP");
    // The UTF-8 hint, a line longer than the console is wide.
    const shown = await runInPage(page, { name: "utf8.txt", id: "ab" });
    assert.match(shown.text, /looks like UTF-8/);
    await filesShown(page);
    // Each button, brought into sight, has a box inside the window, and is what is there.
    const outside = await page.evaluate(() => {
      const width = document.documentElement.clientWidth;
      const rows = document.querySelectorAll('[data-testid="folder"] tr[data-file]');
      return [...rows].flatMap((row) => [...row.querySelectorAll("button")].filter((button) => {
        button.scrollIntoView({ block: "center" });
        const box = button.getBoundingClientRect();
        const there = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
        return !(box.width > 0 && box.height > 0 && box.left >= 0 && box.right <= width &&
          button.contains(there));
      }).map((button) => button.getAttribute("aria-label")));
    });
    assert.deepEqual(outside, []);
    assert.equal(await page.$$eval(`${testId("folder")} tr[data-file] button`, (all) => all.length),
      12);
    const console = await page.$eval(testId("console"), (element) =>
      [element.scrollWidth, element.clientWidth]);
    assert.equal(console[0], console[1], "a console line goes beyond the console");
    assertClean(watch);
    await page.close();
  });

  it("adds a file dropped at the window's corner, and shows where it lands while dragged",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      await page.setViewport({ width: 1400, height: 900 });
      // The lower right corner, beyond the page's content, which is at most 72rem wide.
      const at = { x: 1396, y: 896 };
      assert.equal(await page.evaluate(({ x, y }) =>
        document.querySelector("main").contains(document.elementFromPoint(x, y)), at), false);
      let over;
      await dropPaths(page, [phoneList], { at, whileOver: async () => {
        over = await page.evaluate(() => {
          const note = document.querySelector('[data-testid="drop-note"]').getBoundingClientRect();
          return { note: note.width > 0 && note.top >= 0 && note.bottom <= innerHeight,
            folder: getComputedStyle(document.querySelector("section.folder")).outlineStyle };
        });
      } });
      assert.deepEqual(over, { note: true, folder: "dashed" });
      await waitForRow(page, "phone.txt");
      assert.equal(await page.$eval(testId("drop-note"), (note) => note.offsetHeight), 0);
      // Text dragged within the page is no file: the page leaves its drop to the browser.
      assert.deepEqual(await page.evaluate(async () => {
        const transfer = new DataTransfer();
        transfer.setData("text/plain", "phone.txt");
        const field = document.querySelector('[data-testid="answer-id"]');
        const event = (type) => new DragEvent(type, { dataTransfer: transfer, bubbles: true,
          cancelable: true });
        // Whether the page is marked once what the events asked for is drawn.
        const marked = () => new Promise((resolve) => requestAnimationFrame(() =>
          resolve(document.documentElement.classList.contains("dropping"))));
        field.dispatchEvent(event("dragenter"));
        const over = await marked();
        const drop = event("drop");
        field.dispatchEvent(drop);
        return { over, taken: drop.defaultPrevented, after: await marked() };
      }), { over: false, taken: false, after: false });
      assertClean(watch);
      await page.close();
    });

  it("refuses every connection the page might try", async () => {
    const { page, watch } = await openPage(browser, server.pageUrl);
    const tried = await page.evaluate(async (address) => {
      try {
        await fetch(address);
        return "connected";
      } catch (error) {
        return "refused";
      }
    }, server.pageUrl.replace("asc2grp.html", "probe"));
    assert.equal(tried, "refused");
    assert.deepEqual(server.strayRequests, []);
    // Nor does a script the page might make of text: only its workers come from a blob: URL.
    const ran = await page.evaluate(() => new Promise((resolve) => {
      const script = document.createElement("script");
      script.src = URL.createObjectURL(new Blob(["window.blobScriptRan = true;"],
        { type: "text/javascript" }));
      script.onload = () => resolve(window.blobScriptRan === true ? "ran" : "loaded");
      script.onerror = () => resolve("refused");
      document.head.append(script);
    }));
    assert.equal(ran, "refused");
    // The refusal is the policy's, and says so on the console; nothing else may.
    assert.ok(watch.errors.length > 0 && watch.errors.every((error) =>
      /Content Security Policy|Failed to fetch/.test(error)), watch.errors.join("\n"));
    await page.close();
  });
});

// The sample list's group file, as the native program makes it.
const sampleGroupFile = () => nativeRun({ "phone.txt": fs.readFileSync(phoneList) },
  answers("phone.txt", "ab")).files["AB0.GRP"];

// A group file of `entries`, each its four fields as code page 437 bytes (a latin1 string),
// blank-padded to their widths.
function groupFileOf(entries) {
  const widths = [20, 27, 27, 8];
  const parts = [Buffer.from([entries.length, 0])];
  for (const fields of entries) {
    fields.forEach((field, k) => parts.push(Buffer.from(field.padEnd(widths[k]), "latin1"),
      Buffer.from([0])));
    parts.push(Buffer.from("J\0\0\0\0", "latin1"));
  }
  return Buffer.concat(parts);
}

async function openInViewer(page, shownName) {
  await rowsOfFolder(page, shownName);
  await page.evaluate((name) => [...document.querySelectorAll("tr[data-file]")]
    .find((row) => row.dataset.file === name).querySelector('button[aria-label^="Open"]').click(),
  shownName);
  await page.waitForFunction((name) =>
    document.querySelector("#viewer-title")?.textContent === name, {}, shownName);
}

const viewerVerdict = (page) => page.$eval("#viewer-verdict", (p) => p.textContent);

async function viewerRows(page) {
  return page.$$eval(`${testId("viewer")} tbody tr`, (all) =>
    all.map((row) => [...row.children].map((cell) => cell.textContent)));
}

async function waitForVerdict(page, text) {
  await page.waitForFunction((expected) =>
    document.querySelector("#viewer-verdict")?.textContent === expected, {}, text);
}

// Asks for a file's new name in its row by keyboard, as a person would: Rename, the new
// name, Enter.
async function typeNewName(page, shownName, newName) {
  await page.focus(`tr[data-file="${shownName}"] ${testId("rename")}`);
  await page.keyboard.press("Enter");
  await page.waitForSelector(`tr[data-file="${shownName}"] form input:focus`);
  await page.keyboard.type(newName);
  await page.keyboard.press("Enter");
}

async function renameInPage(page, shownName, newName) {
  await typeNewName(page, shownName, newName);
  await waitForRow(page, newName);
}

// What the folder says next, once it says anything.
async function folderSaysNext(page) {
  await page.waitForFunction(() => document.querySelector("#folder-status").textContent !== "");
  return page.$eval("#folder-status", (p) => p.textContent);
}

// Counts, in window.workerAnswers, the answers the page's workers send it, each as it
// arrives and before the page takes it: once the count has grown, the page has taken the
// answer too. Run before the page's own scripts.
function countWorkerAnswers() {
  const PageWorker = window.Worker;
  window.workerAnswers = 0;
  window.Worker = class extends PageWorker {
    constructor(...args) {
      super(...args);
      this.addEventListener("message", (event) => {
        if (event.data?.type === "done") window.workerAnswers += 1;
      });
    }
  };
}

describe("the page never misleads, keeps names safe and loses nothing", () => {
  it("shows in the viewer the file as the folder holds it after a run, an add and a rename",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, phoneList);
      await waitForRow(page, "phone.txt");
      await runInPage(page, { id: "ab" });
      await openInViewer(page, "AB0.GRP");
      assert.equal(await viewerVerdict(page), "Valid: 12 entries.");
      // A run that writes AB0.GRP anew, from a list of three lines.
      const three = Buffer.from(fs.readFileSync(phoneList, "latin1").split("\r\n").slice(0, 3)
        .map((line) => `${line}\r\n`).join(""), "latin1");
      await addFiles(page, writeList("three.txt", three));
      await waitForRow(page, "three.txt");
      assert.equal((await runInPage(page, { name: "three.txt", id: "ab" })).status, 0);
      await waitForVerdict(page, "Valid: 3 entries.");
      assert.deepEqual((await viewerRows(page)).map((row) => row[1]),
        ["Anders, Birgit", "Baptiste, Camille", "Castell, Dario"]);
      // Saved as a list, it is the list of the file shown, named after it.
      const folder = fs.mkdtempSync(path.join(work, "download-"));
      await downloadsTo(page, folder);
      await page.click("#save-list");
      const list = await downloaded(folder, "AB0.txt");
      fs.writeFileSync(path.join(folder, "AB0.GRP"),
        nativeRun({ "three.txt": three }, answers("three.txt", "ab")).files["AB0.GRP"]);
      const native = spawnSync(nativeGrpview, ["--list", "AB0.GRP"], { cwd: folder });
      assert.equal(native.status, 0);
      assert.ok(list.equals(native.stdout), "the list saved is that of the file shown");
      // A file added under its name: the viewer shows it, invalid, and offers no list.
      await dropFiles(page, [["AB0.GRP", Buffer.from("garbage")]]);
      await waitForVerdict(page, "Invalid at byte 0: the header counts more than 99 entries.");
      assert.deepEqual(await viewerRows(page), []);
      assert.equal(await page.$eval("#save-list", (button) => button.disabled), true);
      assert.deepEqual((await filesShown(page)).find(([name]) => name === "AB0.GRP"),
        ["AB0.GRP", "7 bytes", "invalid"]);
      // Renamed, it is the same file under its new name.
      await renameInPage(page, "AB0.GRP", "OLD.GRP");
      await page.waitForFunction(() =>
        document.querySelector("#viewer-title").textContent === "OLD.GRP");
      assert.equal(await viewerVerdict(page),
        "Invalid at byte 0: the header counts more than 99 entries.");
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")),
        "Rename OLD.GRP");
      assertClean(watch);
      await page.close();
    });

  it("says when a list changed on disk since it was added, and adds it again", async () => {
    const file = writeList("list.txt", fs.readFileSync(phoneList));
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, file);
    await waitForRow(page, "list.txt");
    const longer = numberedList(20);
    rewriteOnDisk(file, longer);
    // Chromium refuses to read the list: the program's read fault stays as it reports it.
    const shown = await runInPage(page, { id: "ab" });
    assert.equal(shown.status, 161);
    assert.equal(shown.text, "ASCII input file name: list.txt\nGroup ID [up to 5 letters]: ab\n" +
      "Runtime error 161 at 0001:0001.\n");
    assert.deepEqual(await changedOnDiskShown(page), ["list.txt changed on disk since it was " +
      "added: add it again, so that a run reads it as it is now. Add list.txt again"]);
    // Chromium does not tell its size on disk now.
    assert.deepEqual(await filesShown(page), [["list.txt", "changed on disk", ""]]);
    await addAgainInPage(page, file);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), "add-files");
    assert.deepEqual(await filesShown(page), [["list.txt", "1,220 bytes", ""]]);
    const again = await runInPage(page, { name: "list.txt", id: "ab" });
    const native = nativeRun({ "list.txt": longer }, answers("list.txt", "ab"));
    assert.equal(again.status, native.status);
    assert.equal(again.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    // Changed after a run read it, it is refused as well, for all the run before read.
    rewriteOnDisk(file, fs.readFileSync(phoneList));
    assert.equal((await runInPage(page, { name: "list.txt", id: "ab" })).status, 161);
    assertClean(watch);
    await page.close();
  });

  it("gives a list a short name the program can open, and runs with it", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    const folder = fs.mkdtempSync(path.join(work, "long-names-"));
    const sample = fs.readFileSync(phoneList);
    const offerOf = async () => page.$$eval(testId("short-name"), (all) =>
      all.map((offer) => offer.textContent));
    const cases = [
      ["phone-list-2024.txt", "phone-li.txt"],
      ["phone-list-2025.txt", "phone-~1.txt"],
      ["liste €.txt", "liste_.txt"],
      ["my.list.of.names.text", "mylistof.tex"],
    ];
    for (const [long, short] of cases) {
      fs.writeFileSync(path.join(folder, long), sample);
      await addFiles(page, path.join(folder, long));
      await waitForRow(page, short);
      assert.equal(await page.$eval(testId("answer-name"), (input) => input.value), short, long);
      assert.deepEqual(await offerOf(), [`${long} is in the folder as ${short}: the program ` +
        "takes a name of at most 12 characters, all of code page 437. " + `Keep ${long}`]);
      assert.equal(await liveOf(page, testId("short-name")), "polite", long);
      if (short === "phone-li.txt") {
        const shown = await runInPage(page, { id: "ab" });
        const native = nativeRun({ "phone-li.txt": sample }, answers("phone-li.txt", "ab"));
        assert.equal(shown.status, 0);
        assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
      }
    }
    // The long name kept, as the person may choose.
    await page.click(`${testId("short-name")} button`);
    await waitForRow(page, "my.list.of.names.text");
    assert.deepEqual(await offerOf(), []);
    assert.equal(await page.$eval(testId("answer-name"), (input) => input.value),
      "my.list.of.names.text");
    // A name of 12 characters is one the program takes as it is.
    fs.writeFileSync(path.join(folder, "phone-24.txt"), sample);
    await addFiles(page, path.join(folder, "phone-24.txt"));
    await waitForRow(page, "phone-24.txt");
    assert.equal(await page.$eval(testId("answer-name"), (input) => input.value), "phone-24.txt");
    assert.deepEqual(await offerOf(), []);
    // A group file keeps its name: it is never the list.
    fs.writeFileSync(path.join(folder, "a-long-group-name.GRP"), sampleGroupFile());
    await addFiles(page, path.join(folder, "a-long-group-name.GRP"));
    await waitForRow(page, "a-long-group-name.GRP");
    assert.deepEqual(await offerOf(), []);
    // Nor does it take the first answer from the list.
    assert.equal(await page.$eval(testId("answer-name"), (input) => input.value), "phone-24.txt");
    assertClean(watch);
    await page.close();
  });

  it("keeps the folder a stop for Tab when the long name of its first file is kept",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, writeList("phone-list-2024.txt", fs.readFileSync(phoneList)));
      await waitForRow(page, "phone-li.txt");
      await page.click(`${testId("short-name")} button`);
      await waitForRow(page, "phone-list-2024.txt");
      // From the file picker, Tab goes into the folder, to the file under its new name.
      await page.focus(testId("add-files"));
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.closest("tr")?.dataset.file ??
        document.activeElement.id), "phone-list-2024.txt");
      assertClean(watch);
      await page.close();
    });

  it("lists the lists first, then the group files, in the order a person reads them",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      const good = sampleGroupFile();
      await dropFiles(page, ["AB10.GRP", "b.txt", "AB2.GRP", "a10.txt", "É0.GRP", "Zoë.txt",
        "F0.GRP", "élan.txt", "AB1.GRP", "a2.txt", "E1.GRP", "Émile.txt", "ÉB0.GRP", "zed.txt",
        "EA0.GRP", "eve.txt", "Ab.txt"].map((name) => [name, good]));
      await waitForRow(page, "Ab.txt");
      assert.deepEqual((await filesShown(page)).map(([name]) => name), [
        "a2.txt", "a10.txt", "Ab.txt", "b.txt", "élan.txt", "Émile.txt", "eve.txt", "zed.txt",
        "Zoë.txt",
        "AB1.GRP", "AB2.GRP", "AB10.GRP", "É0.GRP", "E1.GRP", "EA0.GRP", "ÉB0.GRP", "F0.GRP"]);
      assertClean(watch);
      await page.close();
    });

  it("keeps the last part of a name given with a path, so no .zip entry has one", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    const good = sampleGroupFile();
    await dropFiles(page, [["../up.GRP", good], ["/abs.GRP", good], ["C:\\dos\\drive.GRP", good],
      ["sub\\back.GRP", good], ["D:dot.GRP", good], ["..", good]]);
    await waitForRow(page, "up.GRP");
    assert.deepEqual((await filesShown(page)).map((row) => row[0]),
      ["abs.GRP", "back.GRP", "dot.GRP", "drive.GRP", "up.GRP"]);
    assert.equal(await page.$eval("#folder-status", (p) => p.textContent),
      'Not added, as no file can be named so: "..".');
    await openInViewer(page, "up.GRP");
    assert.equal(await viewerVerdict(page), "Valid: 12 entries.");
    const folder = fs.mkdtempSync(path.join(work, "download-"));
    await downloadsTo(page, folder);
    await page.click(testId("download-zip"));
    const zip = await downloaded(folder, "group-files.zip");
    assert.deepEqual(zipEntryNames(zip).map(([central, local]) =>
      [central.toString("latin1"), local.toString("latin1")]),
    ["abs.GRP", "back.GRP", "dot.GRP", "drive.GRP", "up.GRP"].map((name) => [name, name]));
    assertClean(watch);
    await page.close();
  });

  it("adds the files directly inside a dropped folder", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    const dropped = path.join(fs.mkdtempSync(path.join(work, "drop-")), "lists");
    fs.mkdirSync(path.join(dropped, "inner"), { recursive: true });
    fs.copyFileSync(phoneList, path.join(dropped, "phone.txt"));
    fs.writeFileSync(path.join(dropped, "AB7.GRP"), sampleGroupFile());
    fs.writeFileSync(path.join(dropped, "inner", "deeper.txt"), "not directly inside");
    await dropPaths(page, [dropped]);
    await waitForRow(page, "phone.txt");
    await waitForRow(page, "AB7.GRP");
    assert.deepEqual(await filesShown(page), [["phone.txt", "419 bytes", ""],
      ["AB7.GRP", "1,094 bytes", "12"]]);
    const shown = await runInPage(page, { name: "phone.txt", id: "ab" });
    assert.equal(shown.status, 0);
    assertClean(watch);
    await page.close();
  });

  it("lets the later write win when a file is added during a run, and opens files at once",
    async () => {
      // Long lines, whose tails the program reads past: a run long enough to be watched.
      const list = numberedList(99000, 2000);
      const { page, watch } = await openPage(browser, pageAlone().url);
      await dropFiles(page, [["MINE.GRP", sampleGroupFile()]]);
      await addFiles(page, writeList("big.txt", list));
      await waitForRow(page, "big.txt");
      // What the run's status and the console say as they change, up to the run's end, and
      // the group files the console had named as opened when each count of lines was said.
      const seen = await page.evaluateHandle(() => {
        const texts = new Set();
        const shown = document.querySelector('[data-testid="console"]');
        texts.opened = [];
        new MutationObserver(() => {
          for (const id of ["run-status", "run-progress"]) {
            texts.add(`${id}: ${document.getElementById(id).textContent}`);
          }
          const progress = document.getElementById("run-progress").textContent;
          if (progress !== texts.opened.at(-1)?.[0]) {
            texts.opened.push([progress,
              shown.textContent.split("Opening Group File Name: G").length - 1]);
          }
          if (!shown.hasAttribute("data-exit-status") &&
            shown.textContent.includes("Opening Group File Name: G500.GRP")) {
            texts.add("console: G500.GRP while the run goes");
          }
        }).observe(document.querySelector("section.run"), { subtree: true, childList: true,
          characterData: true });
        return texts;
      });
      const dropped = Buffer.from("fifteen bytes!!");
      const folderSays = (text) => page.waitForFunction((expected) =>
        document.querySelector("#folder-status").textContent === expected, {}, text);
      await startRun(page, { id: "g" });
      // One run at a time: neither Run nor the sample starts another while this one goes.
      assert.deepEqual(await page.evaluate(() => ["run", "sample"].map((id) =>
        document.querySelector(`[data-testid="${id}"]`).disabled)), [true, true]);
      // Before the run writes G999.GRP, its last file, however fast the machine: the run's
      // file is the later one.
      await dropFiles(page, [["G999.GRP", dropped]]);
      await folderSays("Adding waits for the run's end: G999.GRP.");
      await openInViewer(page, "MINE.GRP");
      assert.equal(await viewerVerdict(page), "Valid: 12 entries.");
      assert.ok(await page.$eval(testId("console"), (element) =>
        !element.hasAttribute("data-exit-status")), "the viewer opened while the run went on");
      // After the run has written G0.GRP: the file added is the later one.
      await waitForRow(page, "G1.GRP");
      await dropFiles(page, [["G0.GRP", dropped]]);
      await folderSays("Adding waits for the run's end: G0.GRP.");
      const shown = await consoleWhenDone(page);
      assert.equal(shown.status, 0);
      assert.equal(await page.$eval("#run-progress", (span) => span.textContent), "",
        "the lines read are said only while the run goes");
      // The viewer, opened during the run, keeps focus at its end.
      assert.equal(await page.evaluate(() => document.activeElement.id), "viewer-title");
      await folderSays("Not added, as the run wrote them after they were added: G999.GRP. " +
        "Added after the run's end: G0.GRP.");
      const rows = Object.fromEntries((await filesShown(page)).map(([name, ...rest]) =>
        [name, rest]));
      assert.deepEqual(rows["G0.GRP"], ["15 bytes", "invalid"]);
      assert.deepEqual(rows["G999.GRP"], ["9,011 bytes", "99"]);
      // The same group files as from the same lines without their long tails.
      const native = nativeRun({ "big.txt": numberedList(99000) }, answers("big.txt", "g"));
      const zip = Object.fromEntries((await zipOfPage(page)).map((file) =>
        [file.name, file.bytes]));
      assert.ok(zip["G999.GRP"].equals(native.files["G999.GRP"]), "G999.GRP is the run's");
      assert.ok(zip["G0.GRP"].equals(dropped), "G0.GRP is the one added");
      const texts = await seen.evaluate((all) => [...all]);
      assert.ok(texts.includes("run-status: Running…"), texts.join("\n"));
      // The lines read so far, never more than the list holds, and never fewer than the 99
      // of each group file the console had already named.
      const read = texts.map((text) => /^run-progress: ([\d,]+) lines read$/.exec(text))
        .filter(Boolean).map((match) => Number(match[1].replace(/,/g, "")));
      assert.ok(read.length > 0 && read.every((count) => count <= 99000), texts.join("\n"));
      const opened = await seen.evaluate((all) => all.opened);
      for (const [progress, files] of opened) {
        const count = /^([\d,]+) lines read$/.exec(progress);
        if (!count) continue;
        assert.ok(Number(count[1].replace(/,/g, "")) >= 99 * (files - 1),
          `${progress} with ${files} group files opened`);
      }
      assert.ok(texts.includes("run-status: Exit status 0: the list was converted."),
        texts.join("\n"));
      // The console follows the run as it goes, not only at its end.
      assert.ok(texts.includes("console: G500.GRP while the run goes"), texts.join("\n"));
      // The next run says what became of the adds that waited for it, and of no others.
      await startRun(page, { id: "h" });
      await dropFiles(page, [["NEW.GRP", dropped]]);
      await folderSays("Adding waits for the run's end: NEW.GRP.");
      assert.equal((await consoleWhenDone(page)).status, 0);
      await folderSays("Added after the run's end: NEW.GRP.");
      assertClean(watch);
      await page.close();
    });

  it("asks before the page is left while a group file made in it is not downloaded",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      await dropFiles(page, [["MINE.GRP", sampleGroupFile()]]);
      await addFiles(page, phoneList);
      await waitForRow(page, "phone.txt");
      await runInPage(page, { id: "ab" });
      assert.equal(await leavePage(page), "asked", "the page stays");
      // Downloaded as one .zip, as the folder holds them: nothing to ask.
      await zipOfPage(page);
      assertClean(watch);
      assert.equal(await leavePage(page), "closed", "the page closes");
    });

  it("asks nothing before the page is left once each file made is downloaded, one by one",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      // A group file the person added is theirs already: it is not asked about.
      await dropFiles(page, [["MINE.GRP", sampleGroupFile()]]);
      await addFiles(page, phoneList);
      await waitForRow(page, "phone.txt");
      // The click on Run is the person's use of the page, without which a browser never asks.
      assert.equal((await runInPage(page, { id: "ab" })).status, 0);
      const folder = fs.mkdtempSync(path.join(work, "download-"));
      await downloadsTo(page, folder);
      await clickInSight(page, 'tr[data-file="AB0.GRP"] button[aria-label="Download AB0.GRP"]');
      assert.ok((await downloaded(folder, "AB0.GRP")).equals(sampleGroupFile()));
      assertClean(watch);
      assert.equal(await leavePage(page), "closed");
    });

  it("says the folder is empty only while it is", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    const emptySaid = () => page.$eval("#folder-empty", (p) =>
      p.offsetHeight > 0 && p.textContent === "The folder is empty.");
    const zipOffered = () => page.$eval(testId("download-zip"), (button) => !button.disabled);
    assert.equal(await emptySaid(), true);
    assert.equal(await zipOffered(), false);
    await addFiles(page, phoneList);
    await waitForRow(page, "phone.txt");
    assert.equal(await emptySaid(), false);
    // A list is no group file: there is no .zip of group files to take yet.
    assert.equal(await zipOffered(), false);
    assertClean(watch);
    await page.close();
  });

  it("refuses a rename onto the name of another file, and keeps both files as they were",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      await dropFiles(page, [["A.GRP", sampleGroupFile()], ["B.GRP", Buffer.from("garbage")]]);
      await waitForRow(page, "A.GRP");
      await waitForRow(page, "B.GRP");
      await typeNewName(page, "A.GRP", "B.GRP");
      assert.equal(await folderSaysNext(page), "B.GRP is the name of another file in the folder.");
      assert.deepEqual(await filesShown(page), [["A.GRP", "1,094 bytes", "12"],
        ["B.GRP", "7 bytes", "invalid"]]);
      // The field stays, for another name.
      assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), "new-name");
      assertClean(watch);
      await page.close();
    });

  it("ends a rename on Escape or on the name unchanged, and refuses a name of no file",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url,
        { beforeLoad: countWorkerAnswers });
      await dropFiles(page, [["A.GRP", sampleGroupFile()]]);
      await waitForRow(page, "A.GRP");
      const row = () => page.evaluate(() => {
        const shown = document.querySelector('tr[data-file="A.GRP"]');
        return { name: shown.cells[0].textContent, field: shown.querySelector("input") !== null,
          focused: document.activeElement.getAttribute("aria-label") };
      });
      const openField = async () => {
        await page.focus(`tr[data-file="A.GRP"] ${testId("rename")}`);
        await page.keyboard.press("Enter");
        await page.waitForSelector('tr[data-file="A.GRP"] form input:focus');
      };
      // Escape: the name as it was, and focus on the row's Rename.
      await openField();
      await page.keyboard.press("Escape");
      assert.deepEqual(await row(), { name: "A.GRP", field: false, focused: "Rename A.GRP" });
      // Enter on the name as it stands: the file keeps it, and nothing is refused.
      await openField();
      const answers = await page.evaluate(() => window.workerAnswers);
      await page.keyboard.press("Enter");
      await page.waitForFunction((before) => window.workerAnswers > before, {}, answers);
      assert.deepEqual(await row(), { name: "A.GRP", field: false, focused: "Rename A.GRP" });
      assert.equal(await page.$eval("#folder-status", (p) => p.textContent), "");
      // A name that is no file's: refused, and the field stays for another.
      await typeNewName(page, "A.GRP", "..");
      assert.equal(await folderSaysNext(page), "No file can be named ...");
      assert.deepEqual(await row(), { name: "", field: true, focused: "New name for A.GRP" });
      assert.deepEqual(await filesShown(page), [["A.GRP", "1,094 bytes", "12"]]);
      assertClean(watch);
      await page.close();
    });

  it("stays closed when Close comes before the viewer's answer to an Open", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url,
      { beforeLoad: countWorkerAnswers });
    const good = sampleGroupFile();
    await dropFiles(page, [["A.GRP", good], ["B.GRP", good]]);
    await waitForRow(page, "B.GRP");
    await openInViewer(page, "A.GRP");
    const answers = await page.evaluate(() => window.workerAnswers);
    // B.GRP opened, and Close pressed at once: before the viewer's worker can answer.
    await page.evaluate(() => {
      document.querySelector('tr[data-file="B.GRP"] button[aria-label^="Open"]').click();
      document.querySelector("#close-viewer").click();
    });
    await page.waitForFunction((before) => window.workerAnswers > before, {}, answers);
    assert.deepEqual(await page.evaluate(() => ({
      hidden: document.querySelector("#viewer-section").hidden,
      focused: document.activeElement.getAttribute("aria-label"),
    })), { hidden: true, focused: "Open A.GRP in the viewer" });
    assertClean(watch);
    await page.close();
  });

  it("says invalid in the folder for a file that is no group file, as grpview checks it",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      const good = sampleGroupFile();
      const unmarked = Buffer.from(good);
      unmarked[2 + 91 + 86] = "K".charCodeAt(0);
      const counts12 = Buffer.from(Array.from({ length: 500 }, (_, i) => (i * 37 + 5) & 0xff));
      counts12[0] = 12;
      counts12[1] = 0;
      const cases = [
        ["VALID.GRP", good, "12"],
        ["NONE.GRP", Buffer.from([0, 0]), "0"],
        ["EMPTY.GRP", Buffer.alloc(0), "invalid"],
        ["SEVEN.GRP", Buffer.from("garbage"), "invalid"],
        ["COUNTS12.GRP", counts12, "invalid"],
        ["UNMARKED.GRP", unmarked, "invalid"],
        ["other.txt", Buffer.from("no group file"), ""],
      ];
      await dropFiles(page, cases.map(([name, bytes]) => [name, bytes]));
      await waitForRow(page, "other.txt");
      const shown = Object.fromEntries((await filesShown(page)).map(([name, , entries]) =>
        [name, entries]));
      const folder = fs.mkdtempSync(path.join(work, "verdicts-"));
      for (const [name, bytes, entries] of cases) {
        assert.equal(shown[name], entries, name);
        if (!name.endsWith(".GRP")) continue;
        fs.writeFileSync(path.join(folder, name), bytes);
        const native = spawnSync(nativeGrpview, [name], { cwd: folder });
        assert.equal(native.status, entries === "invalid" ? 1 : 0, `grpview on ${name}`);
      }
      assertClean(watch);
      await page.close();
    });

  it("shows control bytes and backslashes in names and entries as grpview's table does",
    async () => {
      const name = "ctl\x01\x1b.GRP";
      const file = groupFileOf([
        ["a\x01b\x1bc", "back\\slash", "del\x7f \x8enders", "t\x09ab"],
        ["plain", "", "\\x41 is no escape", ""],
      ]);
      const folder = fs.mkdtempSync(path.join(work, "escapes-"));
      fs.writeFileSync(path.join(folder, name), file);
      const native = spawnSync(nativeGrpview, [name], { cwd: folder, encoding: "utf8" });
      assert.equal(native.status, 0);
      const lines = native.stdout.split("\n");
      const nativeName = lines[0].replace(/: 2 entries$/, "");
      assert.equal(nativeName, "ctl\\x01\\x1B.GRP");
      const nativeRows = lines.slice(2, 4).map((line) =>
        [line.slice(0, 2).trim(), ...line.slice(4).split(/ \|(?: |$)/).map((text) =>
          text.trimEnd())]);
      assert.deepEqual(nativeRows[0],
        ["1", "a\\x01b\\x1Bc", "back\\\\slash", "del\\x7F Änders", "t\\x09ab"]);

      const { page, watch } = await openPage(browser, pageAlone().url);
      await dropFiles(page, [[name, file]]);
      await page.waitForFunction(() => document.querySelectorAll("tr[data-file]").length === 1);
      assert.deepEqual((await filesShown(page))[0], [nativeName, "184 bytes", "2"]);
      await openInViewer(page, nativeName);
      assert.deepEqual(await viewerRows(page), nativeRows);
      assertClean(watch);
      await page.close();
    });

  it("shows a name that would turn the text around or hide in it escaped, wherever it is shown",
    async () => {
      const { page, watch } = await openPage(browser, pageAlone().url);
      // "report", a right-to-left override (U+202E), "fdp.txt": it would read "reporttxt.pdf",
      // and turn the sentence around it.
      const long = "report\u202efdp.txt";
      const shown = "report\\xE2\\x80\\xAEfdp.txt";
      await addFiles(page, writeList(long, fs.readFileSync(phoneList)));
      await waitForRow(page, "report_f.txt");
      assert.deepEqual(await page.$$eval(testId("short-name"), (all) => all.map((offer) => [
        offer.textContent, offer.querySelector("button").textContent,
        offer.querySelector("button").getAttribute("aria-label")])), [[
        `${shown} is in the folder as report_f.txt: the program takes a name of at most 12 ` +
        `characters, all of code page 437. Keep ${shown}`, `Keep ${shown}`,
        `Keep the name ${shown}`]]);
      // The long name kept: the row holds it as the program is given it, a character code
      // page 437 lacks as "?".
      await page.click(`${testId("short-name")} button`);
      await waitForRow(page, "report?fdp.txt");
      assert.equal(await page.$eval("#folder-status", (p) => p.textContent),
        "report_f.txt is now report?fdp.txt.");
      // A group file keeps its name, so: a left-to-right isolate (U+2066) and a zero width
      // space (U+200B) in it, in its row and the viewer's title.
      await dropFiles(page, [["bidi\u2066\u200b.GRP", sampleGroupFile()]]);
      await waitForRow(page, "bidi??.GRP");
      await openInViewer(page, "bidi??.GRP");
      assert.equal(await viewerVerdict(page), "Valid: 12 entries.");
      // A name of no file is refused, said in the status as it is shown everywhere.
      await page.waitForFunction(() => document.querySelector("#folder-status").textContent === "");
      await typeNewName(page, "bidi??.GRP", "\u202e/");
      assert.equal(await folderSaysNext(page), "No file can be named \\xE2\\x80\\xAE/.");
      await page.keyboard.press("Escape");
      assert.deepEqual((await filesShown(page)).map(([name]) => name),
        ["report?fdp.txt", "bidi??.GRP"]);
      // Nothing the page shows or reads out holds one of them.
      const said = await page.evaluate(() => [document.body.innerText,
        ...[...document.querySelectorAll("[aria-label]")].map((each) =>
          each.getAttribute("aria-label"))]);
      for (const text of said) {
        assert.doesNotMatch(text, /[\u200b-\u200f\u202a-\u202e\u2060\u2066-\u2069\ufeff]/);
      }
      assertClean(watch);
      await page.close();
    });

  it("refuses an empty first answer before a run, saying to pick or name a list", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await startRun(page, { name: "", id: "ab" });
    assert.equal(await runSaysAtEnd(page), "Pick a list or type its name first: an empty " +
      "first answer would read a list typed at the console, which the page cannot take.");
    // No run: the console is as it was, and no group file was made.
    assert.deepEqual(await page.$eval(testId("console"), (shown) =>
      [shown.hasAttribute("data-exit-status"), shown.textContent]), [false, ""]);
    assert.deepEqual(await filesShown(page), []);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), "answer-name");
    assertClean(watch);
    await page.close();
  });

  it("holds the identifier to 5 characters, and says so", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await page.click(testId("answer-id"));
    await page.keyboard.type("abcdefg");
    assert.equal(await page.$eval(testId("answer-id"), (input) => input.value), "abcde");
    assert.equal((await accessibleOf(page, testId("answer-id"))).description,
      "At most 5 characters.");
    assert.ok(await page.$eval("#answer-id-hint", (hint) => hint.offsetHeight > 0),
      "the hint is seen");
    assertClean(watch);
    await page.close();
  });

  it("keeps what the person types into the first answer while a list is added", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url,
      { beforeLoad: holdWorkerAnswers });
    await page.evaluate(() => { window.heldAnswers = []; });
    await addFiles(page, writeList("l.txt", fs.readFileSync(phoneList)));
    // The add has begun, and waits for the folder's answer while the person types.
    await page.waitForFunction(() => window.addsAsked === 1);
    await page.click(testId("answer-name"));
    await page.keyboard.type("mine.txt");
    await page.evaluate(() => window.releaseAnswers());
    await waitForRow(page, "l.txt");
    assert.equal(await page.$eval(testId("answer-name"), (input) => input.value), "mine.txt");
    // Untouched through the next add, the first answer names the list added.
    await addFiles(page, writeList("next.txt", fs.readFileSync(phoneList)));
    await waitForRow(page, "next.txt");
    await page.waitForFunction(() =>
      document.querySelector('[data-testid="answer-name"]').value === "next.txt");
    assertClean(watch);
    await page.close();
  });

  it("shows the sample's button in the first screen of a narrow phone on a first visit",
    async () => {
      const context = await browser.createBrowserContext();
      const { page, watch } = await openPage(context, pageAlone().url);
      await page.setViewport({ width: 360, height: 640 });
      const sample = await inSight(page, testId("sample"));
      assert.ok(sample.whole, sample.box);
      assertClean(watch);
      await context.close();
    });

  it("says what the end of a run means, in the README's words", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, phoneList);
    await addFiles(page, writeList("cafe.txt", notUtf8List));
    const changing = writeList("changing.txt", fs.readFileSync(phoneList));
    await addFiles(page, changing);
    await waitForRow(page, "changing.txt");
    // The list changes on disk after it was picked: the browser refuses to read it.
    fs.writeFileSync(changing, "another list\r\n");
    const cases = [
      [{ name: "phone.txt", id: "ab" }, 0, "Exit status 0: the list was converted."],
      [{ name: "missing.txt", id: "ab" }, 1, "Exit status 1: the report above says what " +
        "failed: no such list (or no such folder in its name)."],
      [{ name: "cafe.txt", id: "ab", utf8: true }, 1, "Exit status 1: the report above says " +
        "what failed: with --utf8, bytes among the first 47 characters of line 2 are not " +
        "UTF-8."],
      [{ name: "changing.txt", id: "ch" }, 161,
        "Exit status 161: a runtime stop, read fault, in reading the list."],
    ];
    for (const [run, status, said] of cases) {
      const shown = await runInPage(page, run);
      assert.equal(shown.status, status, run.name);
      assert.equal(await page.$eval("#run-status", (span) => span.textContent), said);
    }
    assertClean(watch);
    await page.close();
  });
});
