// A smoke run of the page in Debian's firefox-esr, headless: opened from disk and from a
// server on 127.0.0.1, the sample
// list converted as the native program converts it, a group file in the viewer, nothing
// asked for beyond the page and no error; and what is Firefox's own: the names a drop
// gives, the question before a page is left, and the folder's grid as Firefox gives it to a
// screen reader.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, it } from "node:test";

import {
  addAgainInPage, addFiles, changedOnDiskShown, clickInSight, dropFiles, inSight, launchFirefox,
  leavePage, moveInFolder, nativeRun, openPage, pageAlone, rewriteOnDisk, runInPage,
  saveScreenshot, screenOf, servePage, sourceRoot, temporaryFolder, testId, waitForRow,
} from "./browsers.mjs";

const phoneList = path.join(sourceRoot, "examples/phone.txt");
let browser;
let server;
let work;

before(async () => {
  browser = await launchFirefox();
  server = await servePage();
  work = temporaryFolder("asc2grp-firefox-test-");
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

for (const origin of ["file", "http"]) it(`converts the sample list in Firefox as the native program does, opened over ${origin}`, async () => {
  const { page, watch } = await openPage(browser, origin === "file" ? pageAlone().url : server.pageUrl);
  await addFiles(page, phoneList);
  await waitForRow(page, "phone.txt");
  const shown = await runInPage(page, { name: "phone.txt", id: "ab" });
  const native = nativeRun({ "phone.txt": fs.readFileSync(phoneList) },
    Buffer.from("phone.txt\nab\n"));
  assert.equal(shown.status, native.status);
  assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
  await waitForRow(page, "AB0.GRP");
  await clickInSight(page, `tr[data-file="AB0.GRP"] button[aria-label^="Open"]`);
  await page.waitForSelector(`${testId("viewer")}[data-verdict="valid"]`);
  await saveScreenshot(page, `firefox-${origin}.png`);
  assert.deepEqual(watch.requests, [], "requests beyond the page");
  assert.deepEqual(watch.errors, [], "errors in the page");
  assert.deepEqual(server.strayRequests, [], "requests the server saw beyond the page");
  await page.close();
});

it("keeps the last part of a dropped name in Firefox", async () => {
  const { page, watch } = await openPage(browser, pageAlone().url);
  const good = nativeRun({ "phone.txt": fs.readFileSync(phoneList) },
    Buffer.from("phone.txt\nab\n")).files["AB0.GRP"];
  await dropFiles(page, [["../up.GRP", good], ["/abs.GRP", good], ["C:\\dos\\drive.GRP", good]]);
  await waitForRow(page, "up.GRP");
  assert.deepEqual(await page.evaluate(() =>
    [...document.querySelectorAll("tr[data-file]")].map((row) => row.dataset.file)),
  ["abs.GRP", "drive.GRP", "up.GRP"]);
  await clickInSight(page, `tr[data-file="up.GRP"] button[aria-label^="Open"]`);
  await page.waitForSelector(`${testId("viewer")}[data-verdict="valid"]`);
  assert.deepEqual(watch.errors, [], "errors in the page");
  await page.close();
});

it("asks in Firefox before the page is left while a group file made in it is not downloaded",
  async () => {
    // Lists and group files added are the person's own: nothing to ask.
    const added = (await openPage(browser, pageAlone().url)).page;
    await addFiles(added, phoneList);
    await waitForRow(added, "phone.txt");
    await added.click(testId("answer-id"));
    assert.equal(await leavePage(added), "closed", "the page closes");
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, phoneList);
    await waitForRow(page, "phone.txt");
    await runInPage(page, { name: "phone.txt", id: "ab" });
    assert.equal(await leavePage(page), "asked", "the page stays");
    assert.deepEqual(watch.errors, [], "errors in the page");
    await page.close();
  });

it("shows the sample's button in the first screen of a narrow phone in Firefox", async () => {
  // A first visit, in a browser context of its own; Firefox lays text out in its own fonts.
  const context = await browser.createBrowserContext();
  try {
    const { page, watch } = await openPage(context, pageAlone().url);
    await page.setViewport({ width: 360, height: 640 });
    const sample = await inSight(page, testId("sample"));
    assert.ok(sample.whole, sample.box);
    assert.deepEqual(watch.errors, [], "errors in the page");
  } finally {
    await context.close();
  }
});

it("tells a screen reader in Firefox the rows of a folder of 1001 files, each in its place",
  async () => {
    const lines = Array.from({ length: 99000 }, (_, i) =>
      `Name ${String(i).padStart(6, "0")}`.padEnd(47) + "tail of line\r\n");
    const list = path.join(work, "big.txt");
    fs.writeFileSync(list, lines.join(""), "latin1");
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, list);
    await waitForRow(page, "big.txt");
    assert.equal((await runInPage(page, { id: "ab" })).status, 0);
    // Found by role and name in Firefox's accessibility tree, each row heading with the
    // place of its row: the rows in sight, and a row out of sight once the person moves to
    // it in the grid.
    const places = async (names) => Object.fromEntries(await Promise.all(names.map(async (name) => {
      const heading = await page.$$(`::-p-aria([role="rowheader"][name="${name}"])`);
      return [name, await Promise.all(heading.map((cell) =>
        cell.evaluate((found) => found.closest("tr").getAttribute("aria-rowindex"))))];
    })));
    const rowCount = () =>
      page.$eval(testId("folder"), (grid) => grid.getAttribute("aria-rowcount"));
    assert.deepEqual(await places(["big.txt", "AB0.GRP", "AB697.GRP"]),
      { "big.txt": ["2"], "AB0.GRP": ["3"], "AB697.GRP": [] });
    assert.equal(await rowCount(), "1002");
    // From the last row, 30 pages and 2 rows up.
    assert.equal(await moveInFolder(page, [["Control", "End"], ...Array(30).fill(["PageUp"]),
      ["ArrowUp"], ["ArrowUp"]]), "AB697.GRP");
    assert.deepEqual(await places(["AB697.GRP"]), { "AB697.GRP": ["700"] });
    assert.equal(await rowCount(), "1002");
    assert.deepEqual(watch.errors, [], "errors in the page");
    await page.close();
  });

it("converts in Firefox each list as the run before read it, and says it changed since",
  async () => {
    const folder = temporaryFolder("asc2grp-lists-");
    const first = path.join(folder, "first.txt");
    const second = path.join(folder, "second.txt");
    const phone = fs.readFileSync(phoneList);
    fs.writeFileSync(first, phone);
    fs.writeFileSync(second, phone);
    const { page, watch } = await openPage(browser, pageAlone().url);
    // A group file added first is read for its verdict, not by a run: it is not held.
    await dropFiles(page, [["MINE.GRP", Buffer.from("not a group file")]]);
    await waitForRow(page, "MINE.GRP");
    await addFiles(page, first, second);
    await waitForRow(page, "second.txt");
    const converted = (shown, bytes) => {
      const native = nativeRun({ "second.txt": bytes }, Buffer.from("second.txt\nab\n"));
      assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    };
    // The add named the first list; the second is read by its run, and held from then on.
    converted(await runInPage(page, { name: "second.txt", id: "ab" }), phone);
    // The same size, a line fewer: its first line end made two blanks.
    const edited = Buffer.from(phone);
    edited.write("  ", phone.indexOf("\r\n"), "latin1");
    rewriteOnDisk(second, edited);
    converted(await runInPage(page, { name: "second.txt", id: "ab" }), phone);
    assert.deepEqual(await changedOnDiskShown(page), ["second.txt changed on disk since it was " +
      "added: add it again, so that a run reads it as it is now. Add second.txt again"]);
    assert.deepEqual(watch.errors, [], "errors in the page");
    await page.close();
  });

it("says in Firefox when a list changed on disk since it was added, and adds it again",
  async () => {
    const folder = temporaryFolder("asc2grp-list-");
    const file = path.join(folder, "list.txt");
    const phone = fs.readFileSync(phoneList);
    fs.writeFileSync(file, phone);
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, file);
    await waitForRow(page, "list.txt");
    const converted = (shown, bytes) => {
      const native = nativeRun({ "list.txt": bytes }, Buffer.from("list.txt\nab\n"));
      assert.equal(shown.status, native.status);
      assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    };
    converted(await runInPage(page, { id: "ab" }), phone);
    // Twenty lines of 61 bytes each, longer than the list was.
    const longer = Buffer.from(Array.from({ length: 20 }, (_, i) => {
      const digits = String(i).padStart(6, "0");
      return `Name ${digits}`.padEnd(20) + `Street ${digits}`.padEnd(27) + "tail of line\r\n";
    }).join(""), "latin1");
    rewriteOnDisk(file, longer);
    // Firefox would read the bytes there now; the page holds the list as the run before
    // read it, and converts that, then says it changed.
    converted(await runInPage(page, { id: "ab" }), phone);
    const changedSaid = ["list.txt changed on disk since it was added: add it again, so that " +
      "a run reads it as it is now. Add list.txt again"];
    assert.deepEqual(await changedOnDiskShown(page), changedSaid);
    const sizeShown = () => page.$eval(`tr[data-file="list.txt"]`,
      (row) => row.children[1].textContent);
    assert.equal(await sizeShown(), "1,220 bytes");
    // Not read again until it is added again.
    const refused = await runInPage(page, { name: "list.txt", id: "ab" });
    assert.equal(refused.status, 161);
    assert.equal(refused.text, "ASCII input file name: list.txt\nGroup ID [up to 5 letters]: ab\n" +
      "Runtime error 161 at 0001:0001.\n");
    await addAgainInPage(page, file);
    assert.equal(await sizeShown(), "1,220 bytes");
    converted(await runInPage(page, { name: "list.txt", id: "ab" }), longer);
    // A change that keeps the list's size is told as well.
    const edited = Buffer.from(longer);
    edited[600] = "X".charCodeAt(0);
    rewriteOnDisk(file, edited);
    converted(await runInPage(page, { name: "list.txt", id: "ab" }), longer);
    assert.deepEqual(await changedOnDiskShown(page), changedSaid);
    assert.equal(await sizeShown(), "1,220 bytes");
    assert.deepEqual(watch.errors, [], "errors in the page");
    await page.close();
  });
