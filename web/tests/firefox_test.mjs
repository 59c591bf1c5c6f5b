// A smoke run of the page in Debian's firefox-esr, headless: opened from disk and from a
// server on 127.0.0.1, the sample
// list converted as the native program converts it, a group file in the viewer, nothing
// asked for beyond the page and no error.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, it } from "node:test";

import {
  addFiles, clickInSight, launchFirefox, nativeRun, openPage, pageAlone, runInPage, saveScreenshot,
  screenOf,
  servePage, sourceRoot, testId, waitForRow,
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
