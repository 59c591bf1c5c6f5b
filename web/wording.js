// The page's own words beside the programs' bytes: sizes and counts, in one number
// format, and the viewer's verdict on a file, from grpview's JSON of it.

// One formatter for every number shown: a thousand rows' sizes at the end of a long run
// are laid out in a moment.
const numbers = new Intl.NumberFormat("en");

export function sizeText(size) {
  return numbers.format(size) + (size === 1 ? " byte" : " bytes");
}

export function linesText(count) {
  return `${numbers.format(count)} ${count === 1 ? "line" : "lines"} read`;
}

// What the folder's Entries column shows of grpview's verdict on a file: its entry count,
// "invalid", or nothing for a file that is no group file (null).
export function entriesText(entries) {
  return entries === null ? "" : String(entries);
}

// The verdict above the viewer's table, from grpview's JSON of the file: its entry count,
// or the first fault and the byte it is at.
export function verdictText(shown) {
  if (shown.valid) return `Valid: ${shown.count} ${shown.count === 1 ? "entry" : "entries"}.`;
  return shown.fault.offset === null ? `Cannot be read: ${shown.fault.message}.` :
    `Invalid at byte ${shown.fault.offset}: ${shown.fault.message}.`;
}

// Said in place of a run whose first answer is empty.
export const NoListNamed = "Pick a list or type its name first: an empty first answer " +
  "would read a list typed at the console, which the page cannot take.";

// The program's hints among the lines it wrote on standard error, `errors`: each line of
// its own that starts with its name, as the console shows it.
export function hintsOf(errors) {
  return errors.split("\n").map((line) => line.replace(/\r/g, ""))
    .filter((line) => line.startsWith("asc2grp: "));
}
