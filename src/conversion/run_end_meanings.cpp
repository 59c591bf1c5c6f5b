/*
 * Holds the fixed wording for how a run can end, as constant tables that readers reach through the
 * views at the bottom. The three arrays stay private to this file, and the header declares the
 * views over them, so an entry added to an array reaches its readers with no count to update.
 * Nothing here runs or allocates: the data is laid out at compile time and no call order is
 * needed. The tests compare these strings with the README, the man page and the DOS readme, so a
 * change of wording here must be made in those texts too.
 */
#include "conversion/run_end_meanings.h"

#include <array>

namespace asc2grp {
namespace {

// A status that leaves out page_meaning gets the empty default, so the page falls back to meaning;
// 0 and 2 do this. The tests compare meaning in full with the README row (status 2 must read "2 |
// a wrong argument" once its code marks are gone) and with the DOS readme's ERRORLEVEL text. For
// the man page they compare the status numbers alone.
constexpr std::array Statuses = {
    ExitStatusMeaning{.status = 0, .meaning = "the list was converted"},
    ExitStatusMeaning{.status = 1,
                      .meaning = "a worded report on the console says what failed (or --help or "
                                 "--version could not be written)",
                      .page_meaning = "the report above says what failed"},
    ExitStatusMeaning{.status = 2, .meaning = "a wrong argument"},
};

// Blanks in a report count: a Problem number is padded to four places, so 101 follows two blanks
// and 1099 one. A part in angle brackets stands for one word without blanks, or at the end of the
// text for whatever remains, at least one character. Two reports for every host may share a start
// only if their ends differ: both 1104 entries begin "Problem 1104: List line ", and " is not
// UTF-8." or " is not UTF-16." tells them apart. A cause must not contain a blank followed by a
// vertical bar, where the README test splits a row into cells.
constexpr std::array Reports = {
    WordedReport{.report = "Dos Error  2, while Opening Ascii File.",
                 .hosts = ReportHosts::Every,
                 .cause = "no such list (or no such folder in its name; on Windows that is Dos "
                          "Error  3)",
                 .page_cause = "no such list (or no such folder in its name)"},
    WordedReport{.report = "Dos Error  3, while Opening Ascii File.",
                 .hosts = ReportHosts::Every,
                 .cause = "a part of the name is a file, not a folder"},
    WordedReport{.report = "Dos Error  4, while Opening Ascii File.",
                 .hosts = ReportHosts::Every,
                 .cause = "too many files are open (the same for a group file)",
                 .page_cause = "too many files are open"},
    WordedReport{.report = "Dos Error  5, while Opening Ascii File.",
                 .hosts = ReportHosts::Every,
                 .cause = "the list is a folder, or may not be read"},
    WordedReport{.report = "Dos Error  2, while Opening Group file <name>",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file's name is a link into a folder that does not exist "
                          "(on DOS a folder is in its way, or the name holds two dots)",
                 .page_cause = "the group file cannot be made under its name"},
    WordedReport{.report = "Dos Error  3, while Opening Group file <name>",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file's name is a link through a file, not a folder, or "
                          "links go round in a loop (on DOS the name holds a character DOS "
                          "refuses)",
                 .page_cause = "the group file cannot be made under its name"},
    WordedReport{.report = "Dos Error  5, while Opening Group file <name>",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file may not be written, or a folder has its name"},
    WordedReport{.report = "Problem  101: Opening Group file <name>",
                 .hosts = ReportHosts::Every,
                 .cause = "the disk is full: not even an empty group file can be made"},
    WordedReport{.report = "Problem  150: Opening Group file <name>",
                 .hosts = ReportHosts::Every,
                 .cause = "the folder is on a read-only file system"},
    WordedReport{.report = "Problem  152: Opening Ascii File.",
                 .hosts = ReportHosts::Every,
                 .cause = "the list is a socket, or a device that is not ready"},
    WordedReport{.report = "Problem  152: Opening Group file <name>",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file's name is a socket, or leads to a device that is not "
                          "ready",
                 .page_cause = "the group file cannot be made under its name"},
    WordedReport{.report = "Problem 1099: Writing Group Header",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file took not even its 2-byte header (a full disk)"},
    WordedReport{.report = "Problem 1100: Input has more than 99000 lines.",
                 .hosts = ReportHosts::Every,
                 .cause = "the list needs more than 1000 group files; groups 0 to 999 are "
                          "complete"},
    WordedReport{.report = "Problem 1101: Group ID contains a path character.",
                 .hosts = ReportHosts::Every,
                 .cause = "the identifier holds a / or a NUL byte (on Windows also \\ or :), "
                          "which would put group files elsewhere; nothing is opened or written",
                 .page_cause = "the identifier holds a / or a NUL byte, which would put group "
                               "files elsewhere; nothing is opened or written"},
    WordedReport{.report = "Problem 1102: Group ID names a device.",
                 .hosts = ReportHosts::WindowsAndDos,
                 .cause = "on Windows, the identifier is COM or LPT, whose group files would be "
                          "ports, or its part before a dot is a device's name (nul., con.x, "
                          "lpt1.); nothing is opened or written"},
    WordedReport{.report = "Problem 1103: Group file <name> is the ASCII input file.",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file of that name is the list itself: the same file by the "
                          "same name, another name or a link (on Windows also by another case "
                          "of the name: a list ab1.grp is AB1.GRP), or standard input "
                          "redirected from it; the file is left as it was, the group files "
                          "before it are complete",
                 .page_cause = "the group file of that name is the list itself; the file is left "
                               "as it was, the group files before it are complete"},
    WordedReport{.report = "Problem 1104: List line <N> is not UTF-8.",
                 .hosts = ReportHosts::Every,
                 .cause = "with --utf8, bytes among the first 47 characters of line N are not "
                          "UTF-8"},
    WordedReport{.report = "Problem 1104: List line <N> is not UTF-16.",
                 .hosts = ReportHosts::Every,
                 .cause = "in a UTF-16 list, line N holds half a character (a lone surrogate, "
                          "or a last byte alone)"},
    WordedReport{.report = "Problem 1105: List line <N> holds a character code page 437 lacks.",
                 .hosts = ReportHosts::Every,
                 .cause = "with --utf8 or UTF-16, one of the first 47 characters of line N has "
                          "no code page 437 byte"},
    WordedReport{.report = "Problem 1106: Group file <name> is group file <earlier>.",
                 .hosts = ReportHosts::Every,
                 .cause = "the group file of that name is one this run made before, reached "
                          "through a link or a second name; writing it would lose that group's "
                          "entries, so the file is left as it is, and the group files before "
                          "it are complete",
                 .page_cause = "the group file of that name is one this run made before; it is "
                               "left as it is, the group files before it are complete"},
    WordedReport{.report = "Problem 1107: Standard input ends before the answer.",
                 .hosts = ReportHosts::Every,
                 .cause = "standard input ended before the answer to the question above it "
                          "began; nothing is opened or made",
                 .page_cause = "standard input ended before the answer; nothing is opened or "
                               "made"},
    WordedReport{.report = "Problem  123: Opening Group file <name>",
                 .hosts = ReportHosts::WindowsOnly,
                 .cause = "on Windows, the system refuses the name (a ? or a control character "
                          "in it); other codes of Windows' own are passed on in the same form"},
};

// Each entry pairs a site constant with the check made there, so the site's printed text is not
// repeated here. The DOS readme test cuts its lines by column: two blanks, nine characters of site
// text, two blanks, then the check from column 13, counted from 0. The tests sort both lists
// before comparing them, so they do not notice a changed order; the order the header promises has
// to be kept by hand.
constexpr std::array Sites = {
    RuntimeStopSite{AsciiInputReadSite, "reading the list"},
    RuntimeStopSite{AsciiInputCloseSite, "closing the list"},
    RuntimeStopSite{GroupFileCloseSite, "closing a group file"},
    RuntimeStopSite{GroupEntryWriteSite, "writing a group file's entries"},
    RuntimeStopSite{ConsoleWriteSite, "writing to the console (standard output)"},
    RuntimeStopSite{TypedReadSite, "reading a typed answer (standard input)"},
};

}  // namespace

// The view owns nothing; it stays valid because the array behind it lives as long as the program.
// With constinit the view is set before any dynamic initialisation, so start-up code in other
// source files can read it too. The extern declaration in the header gives this const external
// linkage; without it the name would be local to this file.
constinit const std::span<const ExitStatusMeaning> ExitStatusMeanings = Statuses;
// Covers every status outside the table above. The README's "any other" row and the DOS readme's
// "Any other ERRORLEVEL: " text must match it word for word, though the DOS text may wrap, since
// the test joins its lines with single blanks.
constinit const std::string_view RuntimeStopMeaning =
    "a runtime stop: a failed read or write, named on standard error";
// Holds the reports of all hosts, so a reader that wants one host's must filter on hosts itself.
// The DOS readme test, for example, drops WindowsOnly and so skips Problem 123 but keeps Problem
// 1102.
constinit const std::span<const WordedReport> WordedReports = Reports;
// Gives the site as a value; the tests turn it into text with StopSiteText before comparing.
constinit const std::span<const RuntimeStopSite> RuntimeStopSites = Sites;

}  // namespace asc2grp
