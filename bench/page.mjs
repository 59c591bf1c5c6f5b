#!/usr/bin/env node
// Measures the page against the native program, side by side in one run, as a person meets
// it: build/web/asc2grp.html opened from disk in Debian's chromium (headless), converting
// a 99,000-line list from the click on Run to the painted frame that shows the exit status
// with the 1000 group files in the folder. Each round opens the page afresh (a browser
// context of its own: no cache, no compiled code of a round before), times its first run,
// then the runs after it in the same page; the native asc2grp of the release build runs
// the same list beside each page run, its answers piped and its console to a file. Prints
// the medians and the medians of the pairwise ratios (the targets: at most 2 for the first
// run, the later runs no slower), and the page's size, whole and gzipped (the targets:
// 400 KiB, 150 KiB).
//
// Then memory, in Chromium and in Firefox: for lists of growing size (three lines, the
// middle one nearly all of the list's bytes, in a sparse file, so that a run makes one
// small group file whatever the size), a fresh page of one browser converts each list
// once. Before the run each of the browser's processes has its peak reset (clear_refs) and
// its resident memory noted; after it, how far its peak (VmHWM, the kernel's own count)
// rose above that is reported: the process that rose most, and all of them together. The
// target: at most 64 MiB more for 2 GiB than for the smallest list.
//
// Nothing here passes or fails.
//
// Usage: node bench/page.mjs [--lines 99000] [--fresh 7] [--later 3]
//                            [--browsers chromium,firefox] [--memory 4,64,512,2048] [--quick]
// --quick: 990 lines, 3 fresh pages of one later run each, lists of 1 and 16 MiB, so that
// scripts/test keeps this working. --memory 0 leaves memory out.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import {
  addFiles, launchChromium, launchFirefox, openPage, pageAlone, pageFile, requireFile,
  sourceRoot, temporaryFolder, waitForRow,
} from "../web/tests/browsers.mjs";

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
};
const quick = process.argv.includes("--quick");
// The release build's asc2grp, as bench/run times it.
const nativeAsc2grp = process.env.ASC2GRP_NATIVE ?? path.join(sourceRoot, "build/release/asc2grp");
const lines = Number(option("--lines", quick ? 990 : 99000));
const freshPages = Number(option("--fresh", quick ? 3 : 7));
const laterRuns = Number(option("--later", quick ? 1 : 3));
const speedBrowsers = option("--browsers", "chromium,firefox").split(",");
const memoryMiB = option("--memory", quick ? "1,16" : "4,64,512,2048").split(",").map(Number)
  .filter((mib) => mib > 0);

function numberedList(count) {
  const parts = [];
  for (let i = 0; i < count; ++i) {
    const digits = String(i).padStart(6, "0");
    parts.push(`Name ${digits}`.padEnd(20), `Street ${digits}`.padEnd(27), "tail of line\r\n");
  }
  return Buffer.from(parts.join(""), "latin1");
}

// Three lines, the middle one `mib` MiB of NUL bytes: a hole in a sparse file, so a list of
// 2 GiB costs no disk.
function longList(file, mib) {
  const head = Buffer.from("first line          of the long list\r\n", "latin1");
  const tail = Buffer.from("\r\nlast line           of the long list\r\n", "latin1");
  const descriptor = fs.openSync(file, "w");
  try {
    fs.writeSync(descriptor, head);
    fs.writeSync(descriptor, tail, 0, tail.length, head.length + mib * 1024 * 1024);
  } finally {
    fs.closeSync(descriptor);
  }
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

// Runs asc2grp on list.txt in the page, timed in the page from the click on Run: to the
// painted frame that shows exit status 0 ("shown"), and to the one that has every one of
// the `expectedRows` files in its place ("complete": the rows in the folder's visible part
// drawn, the rest counted for assistive technology). A frame's callbacks run before it is
// painted, and a message posted from one is handled after; the bench asks for every frame
// from the click on, so that its callback comes before any the page asks for in the same
// frame, and its message before the page's.
function timedRun(page, expectedRows) {
  return page.evaluate((rows) => new Promise((resolve) => {
    const console = document.querySelector('[data-testid="console"]');
    const folder = document.querySelector('[data-testid="folder"]');
    document.querySelector('[data-testid="answer-name"]').value = "list.txt";
    document.querySelector('[data-testid="answer-id"]').value = "ab";
    // The table counts every file (and its heading row), and each group of rows within the
    // folder's visible part holds its rows.
    const everyRowInPlace = () => {
      if (folder.getAttribute("aria-rowcount") !== String(rows + 1)) return false;
      const box = folder.closest(".scroll").getBoundingClientRect();
      return [...folder.tBodies].every((group) => {
        const at = group.getBoundingClientRect();
        return at.bottom <= box.top || at.top >= box.bottom || !group.classList.contains("away");
      });
    };
    const times = {};
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => {
      times[event.data] ??= performance.now() - started;
      if (times.complete !== undefined) resolve(times);
    };
    const everyFrame = () => {
      if (console.dataset.exitStatus === "0") {
        if (times.shown === undefined) channel.port2.postMessage("shown");
        if (everyRowInPlace()) {
          channel.port2.postMessage("complete");
          return;
        }
      }
      requestAnimationFrame(everyFrame);
    };
    console.removeAttribute("data-exit-status");
    const started = performance.now();
    requestAnimationFrame(everyFrame);
    document.querySelector('[data-testid="run"]').click();
  }), expectedRows);
}

async function measureSpeed(work, name) {
  const groups = Math.ceil(lines / 99);
  const listFile = path.join(work, "list.txt");
  fs.writeFileSync(listFile, numberedList(lines));
  const first = [];
  const later = [];
  const browser = await (name === "firefox" ? launchFirefox() : launchChromium());
  try {
    for (let round = 0; round < freshPages; ++round) {
      const context = await browser.createBrowserContext();
      const { page } = await openPage(context, pageAlone().url);
      await addFiles(page, listFile);
      await waitForRow(page, "list.txt");
      for (let run = 0; run <= laterRuns; ++run) {
        const took = await timedRun(page, groups + 1);
        (run === 0 ? first : later).push({ ...took, native: nativeMilliseconds(listFile) });
      }
      await context.close();
    }
  } finally {
    await browser.close();
  }
  const html = fs.readFileSync(pageFile);
  const kib = (bytes) => (bytes / 1024).toFixed(1);
  const ms = (runs, what) => median(runs.map((run) => run[what])).toFixed(1);
  const ratio = (runs, what) => median(runs.map((run) => run[what] / run.native)).toFixed(2);
  const native = median([...first, ...later].map((run) => run.native)).toFixed(1);
  console.log(`${freshPages} fresh pages, each a first run and ${laterRuns} later runs, ` +
    `in ${name === "firefox" ? "Firefox" : "Chromium"}; the native program beside each. ` +
    "Shown: the exit status; complete: every file in its place (the rows in sight drawn, " +
    "the rest counted):\n");
  console.log("| lines | group files | native (ms) | first run shown (ms) | / native | " +
    "complete (ms) | / native | later runs shown (ms) | / native | complete (ms) | / native | " +
    "page (KiB) | gzipped (KiB) |");
  console.log("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|");
  console.log(`| ${lines.toLocaleString("en")} | ${groups} | ${native} | ` +
    `${ms(first, "shown")} | ${ratio(first, "shown")} | ` +
    `${ms(first, "complete")} | ${ratio(first, "complete")} | ` +
    `${ms(later, "shown")} | ${ratio(later, "shown")} | ` +
    `${ms(later, "complete")} | ${ratio(later, "complete")} | ` +
    `${kib(html.length)} | ${kib(zlib.gzipSync(html, { level: 9 }).length)} |`);
}

// The processes of the browser started as `root`: it and every process below it.
function processTree(root) {
  const parents = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch (error) {
      // gone meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) {
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  }
  return tree;
}

// A field of /proc/PID/status in KiB (VmRSS, resident now; VmHWM, the peak since it was
// last reset), or null for a process that is gone.
function statusKiB(pid, field) {
  try {
    const found = new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(
      fs.readFileSync(`/proc/${pid}/status`, "utf8"));
    return found ? Number(found[1]) : null;
  } catch (error) {
    return null;
  }
}

// Runs asc2grp on list.txt in the page to its end and returns the exit status.
function runToEnd(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const console = document.querySelector('[data-testid="console"]');
    document.querySelector('[data-testid="answer-name"]').value = "list.txt";
    document.querySelector('[data-testid="answer-id"]').value = "ab";
    new MutationObserver(() => {
      if (console.dataset.exitStatus !== undefined) resolve(console.dataset.exitStatus);
    }).observe(console, { attributes: true });
    console.removeAttribute("data-exit-status");
    document.querySelector('[data-testid="run"]').click();
  }));
}

// For each list size, in one browser: a fresh page, the list added, then each of the
// browser's processes' peak reset (clear_refs) and its resident memory noted, the run, and
// how far above that each process's peak went. A process started during the run (one a
// browser keeps ready for the next tab) is none of the run's doing and left out.
async function measureMemory(work) {
  if (memoryMiB.length === 0) return;
  if (os.platform() !== "linux") {
    console.log("\nmemory: measured on Linux only (it reads /proc)");
    return;
  }
  const rows = [];
  for (const [name, launch] of [["Chromium", launchChromium], ["Firefox", launchFirefox]]) {
    const browser = await launch();
    try {
      for (const mib of memoryMiB) {
        const listFile = path.join(work, `list-${mib}`, "list.txt");
        fs.mkdirSync(path.dirname(listFile));
        longList(listFile, mib);
        const { page } = await openPage(browser, pageAlone().url);
        await addFiles(page, listFile);
        await waitForRow(page, "list.txt");
        const before = new Map();
        for (const pid of processTree(browser.process().pid)) {
          // A process that ends between the look at the tree and here is left out.
          try {
            fs.writeFileSync(`/proc/${pid}/clear_refs`, "5");
          } catch (error) {
            continue;
          }
          const resident = statusKiB(pid, "VmRSS");
          if (resident !== null) before.set(pid, resident);
        }
        const status = await runToEnd(page);
        if (status !== "0") throw new Error(`${name}: the ${mib} MiB list ended with ${status}`);
        const growth = [...before].map(([pid, resident]) =>
          Math.max(0, (statusKiB(pid, "VmHWM") ?? resident) - resident) / 1024);
        rows.push(`| ${name} | ${mib.toLocaleString("en")} | ${Math.max(...growth).toFixed(1)} | ` +
          `${growth.reduce((sum, mebibytes) => sum + mebibytes, 0).toFixed(1)} |`);
        await page.close();
        fs.rmSync(path.dirname(listFile), { recursive: true, force: true });
      }
    } finally {
      await browser.close();
    }
  }
  console.log("\nHow far the browser's processes' resident memory rose during one run on a " +
    "list of three lines, the middle one nearly all of it:\n");
  console.log("| browser | list (MiB) | the process that rose most (MiB) | " +
    "all processes together (MiB) |");
  console.log("|---|---:|---:|---:|");
  for (const row of rows) console.log(row);
}

const work = temporaryFolder("asc2grp-bench-page-");
try {
  for (const name of speedBrowsers) await measureSpeed(work, name);
  await measureMemory(work);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
