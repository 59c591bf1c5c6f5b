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
  addFiles, clickInSight, consoleWhenDone, downloaded, downloadsTo, launchChromium, nativeAsc2grp,
  nativeRun, openPage,
  pageAlone, runInPage, saveScreenshot, screenOf, servePage, sourceRoot, temporaryFolder,
  testId, unzip, waitForRow,
} from "./browsers.mjs";

const phoneList = path.join(sourceRoot, "examples/phone.txt");

// A 60-character line whose columns hold `i`, so every entry differs.
function numberedLine(i) {
  const digits = String(i).padStart(6, "0");
  return `Name ${digits}`.padEnd(20) + `Street ${digits}`.padEnd(27) + "tail of line";
}

function numberedList(lines) {
  const parts = [];
  for (let i = 0; i < lines; ++i) parts.push(numberedLine(i), "\r\n");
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

async function filesShown(page) {
  return page.$$eval(`${testId("folder")} tr[data-file]`, (rows) =>
    rows.map((row) => [row.dataset.file, row.children[1].textContent, row.children[2].textContent]));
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
      assert.deepEqual(await filesShown(page), [["AB0.GRP", "1,094 bytes", "12"],
        ["phone.txt", "419 bytes", ""]]);
      const zip = await zipOfPage(page);
      assert.deepEqual(zip.map((file) => file.name), ["AB0.GRP"]);
      assert.deepEqual(zip[0].bytes, native.files["AB0.GRP"]);
      await saveScreenshot(page, `sample-${origin}.png`);
      assertClean(watch);
      await page.close();
    });
  }

  it("converts a 99,000-line list into the 1000 group files the native program makes",
    async () => {
      const list = numberedList(99000);
      const { page, watch } = await openPage(browser, pageAlone().url);
      await addFiles(page, writeList("big.txt", list));
      await waitForRow(page, "big.txt");
      const shown = await runInPage(page, { id: "ab" });
      const native = nativeRun({ "big.txt": list }, answers("big.txt", "ab"));
      assert.equal(shown.status, 0);
      assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
      // Every file has its row, in order, with its size and count, in sight or not.
      const groupRows = Array.from({ length: 1000 }, (_, i) => [`AB${i}.GRP`, "9,011 bytes", "99"]);
      assert.deepEqual(await filesShown(page), [...groupRows, ["big.txt", "6,039,000 bytes", ""]]);
      const zip = await zipOfPage(page);
      assert.equal(zip.length, 1000);
      const made = Object.keys(native.files).sort();
      assert.deepEqual(zip.map((file) => file.name).sort(), made);
      for (const file of zip) assert.ok(file.bytes.equals(native.files[file.name]), file.name);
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
    const second = await runInPage(page, { id: "ab", utf8: true });
    const native = nativeRun({ "utf8.txt": utf8List }, answers("utf8.txt", "ab"), ["--utf8"]);
    assert.equal(second.status, 0);
    assert.equal(second.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    const zip = await zipOfPage(page);
    assert.deepEqual(zip[0].bytes, native.files["AB0.GRP"]);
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
    assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    assert.match(shown.text, /Problem 1104: List line 2 is not UTF-8\.$/);
    assert.deepEqual(await filesShown(page), [["AB0.GRP", "0 bytes", ""],
      ["cafe.txt", `${notUtf8List.length} bytes`, ""]]);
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
    await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const [name, base64] of files) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        transfer.items.add(new File([bytes], name));
      }
      document.querySelector("main").dispatchEvent(
        new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [["GOOD.GRP", good.toString("base64")], ["BAD.GRP", good.subarray(0, 100).toString("base64")],
      ["--AB0.GRP", good.toString("base64")]]);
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
    const list = await downloaded(folder, "GOOD.TXT");
    fs.writeFileSync(path.join(folder, "GOOD.GRP"), good);
    const native = spawnSync(path.join(path.dirname(nativeAsc2grp), "grpview"),
      ["--list", "--utf8", "GOOD.GRP"], { cwd: folder });
    assert.equal(native.status, 0);
    assert.ok(list.equals(native.stdout), "the list saved is grpview's");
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

  it("works by keyboard alone, labels every control and fits a 360-pixel screen", async () => {
    const { page, watch } = await openPage(browser, pageAlone().url);
    await page.setViewport({ width: 360, height: 740 });
    await addFiles(page, phoneList);
    await waitForRow(page, "phone.txt");
    await page.focus(testId("add-files"));
    const focused = () => page.evaluate(() => document.activeElement.dataset.testid ??
      document.activeElement.getAttribute("aria-label") ?? document.activeElement.id);
    const tabTo = async (target, limit = 12) => {
      for (let i = 0; i < limit; ++i) {
        await page.keyboard.press("Tab");
        if ((await focused()) === target) return;
      }
      assert.fail(`Tab never reached ${target}`);
    };
    await tabTo("answer-name");
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.type("phone.txt");
    await tabTo("answer-id", 1);
    await page.keyboard.type("kb");
    await tabTo("utf8", 1);
    await tabTo("run", 1);
    await page.keyboard.press("Enter");
    const shown = await consoleWhenDone(page);
    assert.equal(shown.status, 0);
    await waitForRow(page, "KB0.GRP");
    // Back to the folder, to open the new group file in the viewer.
    for (let i = 0; i < 12 && (await focused()) !== "Open KB0.GRP in the viewer"; ++i) {
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
    }
    assert.equal(await focused(), "Open KB0.GRP in the viewer");
    await page.keyboard.press("Enter");
    await page.waitForSelector(`${testId("viewer")}[data-verdict="valid"]`);
    const unlabelled = await page.evaluate(() => [
      ...[...document.querySelectorAll("input")].filter((input) => input.labels.length === 0)
        .map((input) => input.outerHTML),
      ...[...document.querySelectorAll("button")].filter((button) =>
        !(button.getAttribute("aria-label") || button.textContent.trim())).map((b) => b.outerHTML),
    ]);
    assert.deepEqual(unlabelled, []);
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} pixels wide`);
    await saveScreenshot(page, "keyboard-360.png");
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
    // The refusal is the policy's, and says so on the console; nothing else may.
    assert.ok(watch.errors.length > 0 && watch.errors.every((error) =>
      /Content Security Policy|Failed to fetch/.test(error)), watch.errors.join("\n"));
    await page.close();
  });
});
