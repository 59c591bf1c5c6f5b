// What a run's end means, in the README's words ("Reports and exit status"): the meaning
// of its exit status, and the hint that offers the UTF-8 switch. No page state: plain
// functions of what the run wrote. The words are the programs' own table's, which the
// build writes into program_tables.js.

import { ReportCauses, StatusMeanings, StopCodes, StopSites } from "./program_tables.js";

// The program's hint that the list looks like UTF-8, by its start.
export const ListHint = "asc2grp: the list looks like UTF-8;";

// The cause `[start, end, words]` of `report`. Where the words speak of the part of the
// report that differs from run to run as N (the list's line), that part is put in its place:
// the person is told which line, as the console above tells it.
function causeOf([start, end, words], report) {
  const part = report.slice(start.length, report.length - end.length);
  return /^\d+$/.test(part) ? words.replace(/\bN\b/g, part) : words;
}

// The end of a run with exit status `status`, its standard output and error as text.
export function endMeaning(status, output, errors) {
  let meaning = StatusMeanings.get(status);
  if (status === 1) {
    const report = output.split("\n").map((line) => line.replace(/\r/g, ""))
      .filter((line) => line !== "").pop() ?? "";
    const cause = ReportCauses.find(([start, end]) => report.startsWith(start) &&
      report.endsWith(end));
    if (cause) meaning += `: ${causeOf(cause, report)}`;
  } else if (meaning === undefined) {
    const stop = /Runtime error \d+ at ([0-9A-F]{4}:[0-9A-F]{4})\./.exec(errors);
    meaning = `a runtime stop, ${StopCodes.get(status) ?? "a code of its own"}`;
    if (stop && StopSites.has(stop[1])) meaning += `, in ${StopSites.get(stop[1])}`;
  }
  return `Exit status ${status}: ${meaning}.`;
}
