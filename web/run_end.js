// What a run's end means, in the README's words ("Reports and exit status"): the meaning
// of its exit status, and the hint that offers the UTF-8 switch. No page state: plain
// functions of what the run wrote.

// The program's hint that the list looks like UTF-8, by its start.
export const ListHint = "asc2grp: the list looks like UTF-8;";

// The end of a run with exit status `status`, its standard output and error as text.
export function endMeaning(status, output, errors) {
  let meaning = StatusMeanings.get(status);
  if (status === 1) {
    const report = output.split("\n").map((line) => line.replace(/\r/g, ""))
      .filter((line) => line !== "").pop() ?? "";
    const cause = ReportCauses.find(([start]) => report.startsWith(start));
    if (cause) meaning += `: ${cause[1]}`;
  } else if (meaning === undefined) {
    const stop = /Runtime error \d+ at ([0-9A-F]{4}:[0-9A-F]{4})\./.exec(errors);
    meaning = `a runtime stop, ${StopCodes.get(status) ?? "a code of its own"}`;
    if (stop && StopSites.has(stop[1])) meaning += `, in ${StopSites.get(stop[1])}`;
  }
  return `Exit status ${status}: ${meaning}.`;
}

// The README's words, by exit status, by the start of a worded report (status 1), and by
// a runtime stop's code and the check its line names.
const StatusMeanings = new Map([
  [0, "the list was converted"],
  [1, "the report above says what failed"],
  [2, "a wrong argument"],
]);

const ReportCauses = [
  ["Dos Error  2, while Opening Ascii File.", "no such list (or no such folder in its name)"],
  ["Dos Error  3, while Opening Ascii File.", "a part of the name is a file, not a folder"],
  ["Dos Error  4, while Opening ", "too many files are open"],
  ["Dos Error  5, while Opening Ascii File.", "the list is a folder, or may not be read"],
  ["Dos Error  5, while Opening Group file ",
    "the group file may not be written, or a folder has its name"],
  ["Problem  101: Opening Group file ",
    "the disk is full: not even an empty group file can be made"],
  ["Problem  150: Opening Group file ", "the folder is on a read-only file system"],
  ["Problem  152: Opening Ascii File.", "the list is a socket, or a device that is not ready"],
  ["Problem 1099: Writing Group Header",
    "the group file took not even its 2-byte header (a full disk)"],
  ["Problem 1100: ", "the list needs more than 1000 group files; groups 0 to 999 are complete"],
  ["Problem 1101: ", "the identifier holds a / or a NUL byte, which would put group files " +
    "elsewhere; nothing is opened or written"],
  ["Problem 1103: ", "the group file of that name is the list itself; the file is left as it " +
    "was, the group files before it are complete"],
  ["Problem 1104: ", "with --utf8, bytes among the first 47 characters of line N are not UTF-8"],
  ["Problem 1105: ",
    "with --utf8, one of the first 47 characters of line N has no code page 437 byte"],
  ["Problem 1106: ", "the group file of that name is one this run made before; it is left " +
    "as it is, the group files before it are complete"],
  ["Problem 1107: ", "standard input ended before the answer; nothing is opened or made"],
];

const StopCodes = new Map([
  [2, "file not found"], [3, "path not found"], [4, "too many open files"],
  [5, "access denied"], [6, "invalid handle"], [8, "not enough memory"],
  [101, "disk full"], [150, "write-protected"], [152, "device not ready"],
  [160, "write fault"], [161, "read fault"], [162, "any other failure"],
]);

const StopSites = new Map([
  ["0001:0001", "reading the list"],
  ["0001:0002", "closing the list"],
  ["0001:0003", "closing a group file"],
  ["0002:0001", "writing a group file's entries"],
  ["0004:0001", "writing to the console (standard output)"],
  ["0004:0002", "reading a typed answer (standard input)"],
]);
