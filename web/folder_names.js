// The names of the folder's files as the page takes and shows them: the base name of a
// name a person gives, the folder's name for it, the name shown, the short name a list is
// offered, and the folder's one order. Plain functions of names, for the page and the
// folder's worker alike.

import { cp437ToText, shownText, textToCp437 } from "./cp437.js";
import { bytesToName } from "./names.js";

// A name of the folder (code page 437 bytes, a character a byte) as the page shows it.
export const shownName = (name) => shownText(cp437ToText(name));

// The folder's name for a name the person gave: its code page 437 bytes.
export const folderName = (text) => bytesToName(textToCp437(text));

export function isGroupFile(name) {
  return /\.GRP$/i.test(name);
}

// The folder is one folder of base names: of a name as a file manager, an archive or a
// drop may give it ("../a.txt", "C:\lists\a.txt"), the last part, what follows its last
// "/" or "\", without a drive; "" when that is "." or "..", which name no file.
export function baseName(text) {
  const last = text.split(/[/\\]/).pop().replace(/^[A-Za-z]:/, "");
  return last === "." || last === ".." ? "" : last;
}

export const ProgramNameLength = 12;

function lacksCharacter(text) {
  return cp437ToText(textToCp437(text)) !== text;
}

// A list's name the program cannot be given: it keeps a name's first 12 characters, and
// a character code page 437 lacks reaches it as "?".
export function needsShortName(text) {
  return [...text].length > ProgramNameLength || lacksCharacter(text);
}

// A name of at most 12 characters for the list `text`, made as DOS makes a short name: the
// blanks and every dot but the last dropped, a character code page 437 lacks as "_", the
// stem cut to 8 and the extension to 3, and "~1", "~2", ... at the stem's end while the
// name is `taken`.
export function shortName(text, taken) {
  const dot = text.lastIndexOf(".");
  const fit = (part) => [...part].filter((c) => c !== "." && c !== " ")
    .map((c) => (lacksCharacter(c) ? "_" : c));
  const stem = fit(dot > 0 ? text.slice(0, dot) : text);
  if (stem.length === 0) stem.push("_");
  const extension = fit(dot > 0 ? text.slice(dot + 1) : "").slice(0, 3).join("");
  const tail = extension ? `.${extension}` : "";
  let name = stem.slice(0, 8).join("") + tail;
  for (let n = 1; taken(name); ++n) {
    const mark = `~${n}`;
    name = stem.slice(0, 8 - mark.length).join("") + mark + tail;
  }
  return name;
}

// The names under which files given as `given` (names as a file manager, an archive or a
// drop gives them) go into a folder that holds the files `names` (folder names): for each,
// null when it names no file, else { base, name, offered }: its base name, its folder
// name, and whether that is a short name given in place of the base name, which the
// program could not be given. A group file keeps its name: it is never the list.
export function namesForAdding(given, names) {
  const taken = new Set(names);
  return given.map((text) => {
    const base = baseName(text);
    if (base === "") return null;
    const offered = !isGroupFile(base) && needsShortName(base);
    const name = folderName(offered ?
      shortName(base, (candidate) => taken.has(folderName(candidate))) : base);
    taken.add(name);
    return { base, name, offered };
  });
}

// The folder's one order: the lists first, then the group files, each by their names as a
// person reads them: code page 437 characters, numbers by their value (AB2.GRP before
// AB10.GRP), accented letters beside their plain ones (É0.GRP beside E0.GRP); two names
// that read alike by their bytes. `rows` are objects with a `name` (a folder name).
const readingOrder = new Intl.Collator("en", { numeric: true });

export function inFolderOrder(rows) {
  const keyed = rows.map((row) => ({ row, group: isGroupFile(row.name),
    shown: cp437ToText(row.name) }));
  keyed.sort((a, b) => (a.group - b.group) || readingOrder.compare(a.shown, b.shown) ||
    (a.row.name < b.row.name ? -1 : a.row.name > b.row.name ? 1 : 0));
  return keyed.map(({ row }) => row);
}
