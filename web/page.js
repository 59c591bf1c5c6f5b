// The page: a folder and a console, as a person would have them on DOS. It shows and hands
// over; the programs run in the workers (web/worker.js), and what the console shows is
// what they wrote. The page's one state is state.js's; each view draws its part of the
// page from it (the *_view.js modules), and the person's moves and the workers' answers
// change it (the *_actions.js modules).

import { drawAbout, listenAbout } from "./about_view.js";
import { drawConsole } from "./console_view.js";
import { download, downloadZip, leavingLosesFiles } from "./download_actions.js";
import { drawDownloads, listenDownloads } from "./download_view.js";
import { drawDrops, listenDrops } from "./drop_view.js";
import {
  addFiles, dragEntered, dragLeft, dropped, endRename, gridStopMoved, groupsSeen,
  keepLongName, moveInGrid, renameFromField, startRename, takeListing, useAsList,
} from "./folder_actions.js";
import { drawFolder, listenFolder } from "./folder_view.js";
import {
  nameTyped, programsReady, runConverter, skipToConsole, trySample, utf8Switched,
} from "./run_actions.js";
import { drawRun, listenRun } from "./run_view.js";
import { askForDraw, drawViewsWith, state } from "./state.js";
import { closeViewer, openInViewer, saveAsList } from "./viewer_actions.js";
import { drawViewer, listenViewer } from "./viewer_view.js";
import { bytesOfPage, startWorkers, workers } from "./workers.js";

// The few lines for a newcomer are open on the first visit and folded after, unless the
// person opens them again: the page remembers, in the browser, how they were left.
const AboutKey = "asc2grp.about";

function rememberAbout() {
  try {
    const left = localStorage.getItem(AboutKey);
    state.about.open = left === null || left === "open";
    if (left === null) localStorage.setItem(AboutKey, "folded");
    state.about.kept = true;
  } catch (error) {
    // A browser that keeps nothing for the page (its storage turned off) shows them open.
  }
  askForDraw("about");
}

function aboutToggled(open) {
  state.about.open = open;
  if (state.about.kept) localStorage.setItem(AboutKey, open ? "open" : "folded");
}

async function start() {
  // The folder is drawn before the viewer: focus that Close gives back to the folder is
  // looked for in the viewer before it hides.
  drawViewsWith({ folder: drawFolder, downloads: drawDownloads, viewer: drawViewer,
    console: drawConsole, run: drawRun, drops: drawDrops, about: drawAbout });
  startWorkers(takeListing);
  listenFolder({ addFiles, openInViewer, useAsList, download, startRename, endRename,
    renameFromField, keepLongName, moveInGrid, gridStopMoved, groupsSeen });
  listenDrops({ dragEntered, dragLeft, dropped, addFiles });
  listenDownloads({ downloadZip, leavingLosesFiles });
  listenViewer({ closeViewer, saveAsList });
  listenRun({ runConverter, utf8Switched, trySample, skipToConsole, nameTyped });
  listenAbout({ aboutToggled });
  rememberAbout();
  const wasm = await bytesOfPage("programs-wasm", "programs.wasm");
  await Promise.all([workers.folder.ask({ type: "start", wasm, holdsFolder: true }),
    workers.viewer.ask({ type: "start", wasm })]);
  programsReady();
}

start();
