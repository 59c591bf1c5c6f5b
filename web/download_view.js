// Downloads: the .zip's button, the files handed to the browser's downloads
// (state.saves), and the question a browser asks before the page is left while a group
// file made in it is not downloaded.

import { $ } from "./dom.js";
import { isGroupFile } from "./folder_names.js";

function save({ bytes, name, type }) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

export function drawDownloads(state) {
  $("download-zip").disabled = !state.folder.files.some((file) => isGroupFile(file.name));
  for (const file of state.saves) save(file);
}

export function listenDownloads(actions) {
  $("download-zip").addEventListener("click", () => actions.downloadZip());
  // Leaving the page ends the folder: a browser asks first while a group file made here
  // has not been downloaded as it is.
  window.addEventListener("beforeunload", (event) => {
    if (!actions.leavingLosesFiles()) return;
    event.preventDefault();
    event.returnValue = "";
  });
}
