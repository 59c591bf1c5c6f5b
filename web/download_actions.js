// What the person takes away: a file of the folder, or every group file as one .zip.

import { cp437ToText } from "./cp437.js";
import { sayInFolder } from "./folder_actions.js";
import { isGroupFile, shownName } from "./folder_names.js";
import { nameToBytes } from "./names.js";
import { askForSave, fileNamed, notDownloaded, stampOf, state } from "./state.js";
import { isBaseName, makeZip } from "./zip.js";

export function download(name) {
  const file = fileNamed(state, name);
  if (!file) return;
  askForSave(file.content, cp437ToText(name));
  state.downloaded.add(stampOf(file));
}

// A run can make a name that is no base name: the program follows POSIX's rules, where a
// backslash or a colon is a character like any other (the identifier a\b makes A\B0.GRP).
// Such a file stays out of the .zip, where an unzip tool would write it outside its folder,
// and the page says which and why; it downloads alone, or goes in once renamed.
export async function downloadZip() {
  const groups = state.folder.files.filter((file) => isGroupFile(file.name));
  const zipped = groups.filter((file) => isBaseName(nameToBytes(file.name)));
  const left = groups.filter((file) => !zipped.includes(file));
  if (left.length > 0) {
    sayInFolder(`Not in the .zip, as an unzip tool would write ${left.length === 1 ? "it" :
      "them"} outside its folder: ${left.map((file) => shownName(file.name)).join(", ")}. ` +
      "Rename to add.");
  }
  if (zipped.length === 0) return;
  const files = await Promise.all(zipped.map(async (file) => ({
    name: nameToBytes(file.name),
    bytes: file.content instanceof Blob ? new Uint8Array(await file.content.arrayBuffer()) :
      file.content,
  })));
  askForSave(makeZip(files), "group-files.zip", "application/zip");
  for (const file of zipped) state.downloaded.add(stampOf(file));
}

export const leavingLosesFiles = () => notDownloaded(state);
