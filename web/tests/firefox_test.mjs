// A smoke run of the page in Debian's firefox-esr, headless: opened from disk and from a
// server on 127.0.0.1, the sample
// list converted as the native program converts it, a group file in the viewer, nothing
// asked for beyond the page and no error; and what is Firefox's own: the names a drop
// gives, and the question before a page is left.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, it } from "node:test";

import {
  addAgainInPage, addFiles, changedOnDiskShown, clickInSight, dropFiles, launchFirefox, leavePage,
  nativeRun, openPage, pageAlone, rewriteOnDisk, runInPage, saveScreenshot, screenOf, servePage,
  sourceRoot, temporaryFolder, testId, waitForRow,
} from "./browsers.mjs";

const phoneList = path.join(sourceRoot, "examples/phone.txt");
let browser;
let server;

before(async () => {
  browser = await launchFirefox();
  server = await servePage();
});

after(async () => {
  await browser?.close();
  server?.close();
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

it("says in Firefox when a list changed on disk since it was added, and adds it again",
  async () => {
    const folder = temporaryFolder("asc2grp-list-");
    const file = path.join(folder, "list.txt");
    const phone = fs.readFileSync(phoneList);
    fs.writeFileSync(file, phone);
    const { page, watch } = await openPage(browser, pageAlone().url);
    await addFiles(page, file);
    await waitForRow(page, "list.txt");
    // Twenty lines of 61 bytes each, longer than the list was.
    const longer = Buffer.from(Array.from({ length: 20 }, (_, i) => {
      const digits = String(i).padStart(6, "0");
      return `Name ${digits}`.padEnd(20) + `Street ${digits}`.padEnd(27) + "tail of line\r\n";
    }).join(""), "latin1");
    rewriteOnDisk(file, longer);
    // Firefox reads the bytes there now, as many as the list had: the run says what the
    // program says of them.
    const shown = await runInPage(page, { id: "ab" });
    const native = nativeRun({ "list.txt": longer.subarray(0, phone.length) },
      Buffer.from("list.txt\nab\n"));
    assert.equal(shown.status, native.status);
    assert.equal(shown.text, screenOf(Buffer.concat([native.stdout, native.stderr])));
    assert.deepEqual(await changedOnDiskShown(page), ["list.txt changed on disk since it was " +
      "added: add it again, so that a run reads it as it is now. Add list.txt again"]);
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
    const again = await runInPage(page, { name: "list.txt", id: "ab" });
    const whole = nativeRun({ "list.txt": longer }, Buffer.from("list.txt\nab\n"));
    assert.equal(again.status, whole.status);
    assert.equal(again.text, screenOf(Buffer.concat([whole.stdout, whole.stderr])));
    assert.deepEqual(watch.errors, [], "errors in the page");
    await page.close();
  });
