#!/usr/bin/env node
// Measures the page against the native program, side by side in one run: the page
// (build/web/asc2grp.html, opened from disk in Debian's chromium, headless) converting a
// 99,000-line list, from the click on Run to the exit status shown with the 1000 group
// files in the folder, and the native asc2grp of the release build on the same list with
// its answers piped and its console to a file. Prints the medians, their ratio (the target
// is at most 2), and the page's size, whole and gzipped (the targets: 400 KiB, 150 KiB).
// Nothing here passes or fails.
//
// Usage: node bench/page.mjs [--lines 99000] [--repeat 7] [--quick]
// --quick: 990 lines, 3 runs, so that scripts/test keeps this working.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import {
  addFiles, launchChromium, openPage, pageAlone, pageFile, requireFile, sourceRoot,
  temporaryFolder, waitForRow,
} from "../web/tests/browsers.mjs";

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
};
const quick = process.argv.includes("--quick");
// The release build's asc2grp, as bench/run times it.
const nativeAsc2grp = process.env.ASC2GRP_NATIVE ?? path.join(sourceRoot, "build/release/asc2grp");
const lines = option("--lines", quick ? 990 : 99000);
const repeat = option("--repeat", quick ? 3 : 7);

function numberedList(count) {
  const parts = [];
  for (let i = 0; i < count; ++i) {
    const digits = String(i).padStart(6, "0");
    parts.push(`Name ${digits}`.padEnd(20), `Street ${digits}`.padEnd(27), "tail of line\r\n");
  }
  return Buffer.from(parts.join(""), "latin1");
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function nativeMilliseconds(listFile) {
  requireFile(nativeAsc2grp, "build the release preset first");
  const folder = temporaryFolder("asc2grp-bench-native-");
  try {
    fs.copyFileSync(listFile, path.join(folder, "list.txt"));
    const output = path.join(folder, "console.txt");
    const started = process.hrtime.bigint();
    const result = spawnSync("sh", ["-c", `"$0" > console.txt`, nativeAsc2grp],
      { cwd: folder, input: "list.txt\nab\n" });
    const took = Number(process.hrtime.bigint() - started) / 1e6;
    if (result.status !== 0 || !fs.existsSync(output)) throw new Error("the native run failed");
    return took;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const groups = Math.ceil(lines / 99);
const work = temporaryFolder("asc2grp-bench-page-");
const listFile = path.join(work, "list.txt");
fs.writeFileSync(listFile, numberedList(lines));

const browser = await launchChromium();
const pageTimes = [];
const nativeTimes = [];
try {
  const { page } = await openPage(browser, pageAlone().url);
  await addFiles(page, listFile);
  await waitForRow(page, "list.txt");
  for (let run = 0; run < repeat; ++run) {
    // Timed in the page: from the click to the exit status with every group file listed.
    const took = await page.evaluate((expectedRows) => new Promise((resolve) => {
      const console = document.querySelector('[data-testid="console"]');
      const folder = document.querySelector('[data-testid="folder"] tbody');
      document.querySelector('[data-testid="answer-id"]').value = "ab";
      const started = performance.now();
      const check = () => {
        if (console.dataset.exitStatus === "0" && folder.rows.length === expectedRows) {
          observer.disconnect();
          resolve(performance.now() - started);
        }
      };
      const observer = new MutationObserver(check);
      observer.observe(console, { attributes: true });
      observer.observe(folder, { childList: true });
      console.removeAttribute("data-exit-status");
      document.querySelector('[data-testid="run"]').click();
    }), groups + 1);
    pageTimes.push(took);
    nativeTimes.push(nativeMilliseconds(listFile));
  }
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}

const html = fs.readFileSync(pageFile);
const ratios = pageTimes.map((took, i) => took / nativeTimes[i]);
const kib = (bytes) => (bytes / 1024).toFixed(1);
console.log(`| lines | group files | page in Chromium (ms) | native (ms) | page / native | page (KiB) | gzipped (KiB) |`);
console.log(`|---:|---:|---:|---:|---:|---:|---:|`);
console.log(`| ${lines.toLocaleString("en")} | ${groups} | ${median(pageTimes).toFixed(1)} | ` +
  `${median(nativeTimes).toFixed(1)} | ${median(ratios).toFixed(2)} | ${kib(html.length)} | ` +
  `${kib(zlib.gzipSync(html, { level: 9 }).length)} |`);
