/*
 * Checks how a run ends on a fatal problem, down to its exit status and the exact bytes on both
 * output streams. Each case sets up a fresh fake platform with its faults, terminal flags or line
 * end, then starts a console inside the run and lets a stop end it. The returned outcome is what
 * the checks read. A worded report goes to standard output and exits with 1, while a runtime stop
 * puts one terse line on standard error and exits with the number shown there. A console that
 * fails while a report is being shown turns that report into a runtime stop.
 */
#include "conversion/fatal_stops.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

// Runs `stop` on a console that already shows a progress counter, in a child process.
template <typename Stop>
FakeOutcome StopAfterCounter(FakePlatform& fake, Stop stop) {
  return RunToExit(fake, [&](FakePlatform& platform) {
    InputBuffer typed;
    Console console = StartConsole(platform, typed, StopOnConsoleFailure);
    // Width 2 pads the 7 to " 7", and the lone CR then moves the cursor back to the start of the
    // same line. With no line end after the counter, a stop that wrote straight on would overwrite
    // it on a screen.
    WriteNumber(console, 7, 2);
    WriteReturn(console);
    stop(console);
  });
}

// The code picks the wording but not the status, which stays 1 for both kinds of report.
TEST(ReportAndStop, WordsDosErrorsAndOtherProblemsAndExitsWithOne) {
  struct Case {
    ErrorCode code;
    std::string_view message, shown;
  };
  // Codes 20 and 21 stand on the two sides of the border between the wordings, and 0 falls on the
  // "Problem" side. A Dos Error pads its code to two columns and ends its line; a Problem pads to
  // four and leaves the cursor right behind the message.
  for (Case c :
       {Case{2, "Opening Ascii File.", "Dos Error  2, while Opening Ascii File.\r\n"},
        {12, "Opening Ascii File.", "Dos Error 12, while Opening Ascii File.\r\n"},
        {20, "Opening Group file AB0.GRP", "Dos Error 20, while Opening Group file AB0.GRP\r\n"},
        {21, "Opening Group file AB0.GRP", "Problem   21: Opening Group file AB0.GRP"},
        {0, "Opening Ascii File.", "Problem    0: Opening Ascii File."},
        {150, "Opening Group file AB0.GRP", "Problem  150: Opening Group file AB0.GRP"},
        {HeaderWriteFailed, "Writing Group Header", "Problem 1099: Writing Group Header"}}) {
    FakePlatform fake;
    FakeOutcome outcome = StopAfterCounter(
        fake, [&](Console& console) { ReportAndStop(console, c.message, c.code); });
    EXPECT_TRUE(outcome.exited) << c.code;
    EXPECT_EQ(outcome.status, 1) << c.code;
    // The " 7\r" is the helper's counter, and the "\r\n" after it comes from the report, which so
    // begins on a fresh line.
    EXPECT_EQ(outcome.standard_output, " 7\r\r\n" + std::string(c.shown)) << c.code;
    EXPECT_EQ(outcome.standard_error, "") << c.code;
  }
}

// The limit counts the message alone: of 300 characters 255 remain, and the 14 of "Problem 1100: "
// come on top.
TEST(ReportAndStop, KeepsAtMost255CharactersOfTheMessage) {
  FakePlatform fake;
  std::string message(300, 'm');
  FakeOutcome outcome =
      StopAfterCounter(fake, [&](Console& console) { ReportAndStop(console, message, 1100); });
  EXPECT_EQ(outcome.standard_output, " 7\r\r\nProblem 1100: " + std::string(255, 'm'));
}

TEST(ReportAndStop, AReportThatCannotBeShownIsARuntimeStop) {
  FakePlatform fake;
  // The first write to standard output fails, so neither the counter nor the report gets out.
  fake.FailOn(FakeOperation::Write, "<stdout>", 1, ENOSPC);
  FakeOutcome outcome = StopAfterCounter(
      fake, [](Console& console) { ReportAndStop(console, "Opening Ascii File.", 2); });
  // The status is that of the failed console write, 101 for ENOSPC, and not the 1 of a report.
  // Code 2, which the report was to show, is lost.
  EXPECT_EQ(outcome.status, 101);
  EXPECT_EQ(outcome.standard_output, "");
  EXPECT_EQ(outcome.standard_error, "Runtime error 101 at 0004:0001.\r\n");
}

TEST(RuntimeStop, ShowsWhatTheConsoleHeldThenTheTerseLineAndExitsWithTheCode) {
  struct Case {
    ErrorCode code;
    // Shown as two groups of four hexadecimal digits, so StopSite{0x00AB, 0x0C0D} reads 00AB:0C0D,
    // whereas the error code before it is decimal and padded to three digits.
    StopSite site;
    // Kept apart from the code because the two can differ: code 31 ends with status 162, and the
    // line shows 162 as well.
    int status;
    std::string_view line;
  };
  // Every code the README lists for a runtime stop is its own status.
  for (Case c : {Case{2, AsciiInputCloseSite, 2, "Runtime error 002 at 0001:0002.\r\n"},
                 {3, AsciiInputCloseSite, 3, "Runtime error 003 at 0001:0002.\r\n"},
                 {4, GroupFileCloseSite, 4, "Runtime error 004 at 0001:0003.\r\n"},
                 {5, TypedReadSite, 5, "Runtime error 005 at 0004:0002.\r\n"},
                 {6, TypedReadSite, 6, "Runtime error 006 at 0004:0002.\r\n"},
                 {8, ConsoleWriteSite, 8, "Runtime error 008 at 0004:0001.\r\n"},
                 {101, GroupEntryWriteSite, 101, "Runtime error 101 at 0002:0001.\r\n"},
                 {150, GroupEntryWriteSite, 150, "Runtime error 150 at 0002:0001.\r\n"},
                 {152, AsciiInputReadSite, 152, "Runtime error 152 at 0001:0001.\r\n"},
                 {160, ConsoleWriteSite, 160, "Runtime error 160 at 0004:0001.\r\n"},
                 {161, AsciiInputReadSite, 161, "Runtime error 161 at 0001:0001.\r\n"},
                 {162, StopSite{0x00AB, 0x0C0D}, 162, "Runtime error 162 at 00AB:0C0D.\r\n"},
                 // Codes a host passes on that no runtime stop names: a general failure,
                 // never the status of a worded report (1) or a number nobody looks up.
                 {1, TypedReadSite, 162, "Runtime error 162 at 0004:0002.\r\n"},
                 {31, GroupEntryWriteSite, 162, "Runtime error 162 at 0002:0001.\r\n"},
                 {123, AsciiInputReadSite, 162, "Runtime error 162 at 0001:0001.\r\n"},
                 {0, AsciiInputReadSite, 162, "Runtime error 162 at 0001:0001.\r\n"}}) {
    FakePlatform fake;
    FakeOutcome outcome =
        StopAfterCounter(fake, [&](Console& console) { RuntimeStop(console, c.code, c.site); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.status) << c.code;
    // The counter still comes out, though the stop's own line goes to the other stream. No line
    // end is added to standard output.
    EXPECT_EQ(outcome.standard_output, " 7\r");
    EXPECT_EQ(outcome.standard_error, c.line) << c.code;
  }
}

// The extra line end depends on three things at once: both streams are terminals and a counter was
// the last thing written. It goes out on standard error, ahead of the message.
TEST(RuntimeStop, OnOneScreenStartsBelowACounterStandingOnTheLine) {
  struct Case {
    bool output_terminal, error_terminal, counter_last;
    std::string_view line;
  };
  constexpr std::string_view Line = "Runtime error 101 at 0002:0001.\r\n";
  for (Case c : {Case{true, true, true, "\r\nRuntime error 101 at 0002:0001.\r\n"},
                 // A line end after the counter: the stop is on a line of its own already.
                 {true, true, false, Line},
                 // Two streams that are not one screen get the bytes a file gets.
                 {true, false, true, Line},
                 {false, true, true, Line},
                 {false, false, true, Line}}) {
    FakePlatform fake;
    fake.output_is_terminal = c.output_terminal;
    fake.error_is_terminal = c.error_terminal;
    FakeOutcome outcome = StopAfterCounter(fake, [&](Console& console) {
      // The line end moves the cursor off the counter's line, so the stop must not add a second
      // one.
      if (!c.counter_last) WriteLineEnd(console);
      RuntimeStop(console, 101, GroupEntryWriteSite);
    });
    // Standard output depends only on what was written before the stop; the terminal flags change
    // nothing here.
    std::string_view shown = c.counter_last ? " 7\r" : " 7\r\r\n";
    EXPECT_EQ(outcome.standard_output, shown);
    EXPECT_EQ(outcome.standard_error, c.line)
        << c.output_terminal << c.error_terminal << c.counter_last;
  }
}

TEST(IncompleteGroupFile, EitherStopNamesTheFileLeftOpenWithWhatItHolds) {
  enum class Stop { DosErrorReport, ProblemReport, Runtime };
  struct Case {
    const char* what;
    Stop stop;
    std::string_view name;
    // The last size is the one the hint must show: {0, 416, 1} ends as "1 byte", in the singular.
    std::vector<std::size_t> sizes;  // as noted, one after another
    std::string error;
    bool closed = false;
    bool screen = false;  // both streams go to one terminal
    bool one_file = false;  // both streams go to one file
    // Ends the hint only. The runtime line keeps its CR LF even where this is "\n".
    std::string_view line_end = "\n";
    bool sized_later = false;  // the sizes after the first go by NoteIncompleteGroupFileSize
  };
  const std::string Runtime = "Runtime error 101 at 0002:0001.\r\n";
  const std::string Ab3 =
      "asc2grp: AB3.GRP is left incomplete (0 bytes); the group-loading program cannot read it.\n";
  // Cases leave out the fields whose defaults they want. The Dos Error report on a screen expects
  // no leading "\r\n", unlike the Problem report, because it has already ended its own line.
  const Case cases[] = {
      {.what = "a Dos Error report",
       .stop = Stop::DosErrorReport,
       .name = "AB3.GRP",
       .sizes = {0},
       .error = Ab3},
      {.what = "a Problem report",
       .stop = Stop::ProblemReport,
       .name = "AB3.GRP",
       .sizes = {0},
       .error = Ab3},
      // The report leaves the cursor behind it: on a screen the hint starts below.
      {.what = "a Problem report on a screen",
       .stop = Stop::ProblemReport,
       .name = "AB3.GRP",
       .sizes = {0},
       .error = "\r\n" + Ab3,
       .screen = true},
      // And so it does in a log that holds both streams.
      {.what = "a Problem report in a file that holds both streams",
       .stop = Stop::ProblemReport,
       .name = "AB3.GRP",
       .sizes = {0},
       .error = "\r\n" + Ab3,
       .one_file = true},
      {.what = "a Dos Error report on a screen",
       .stop = Stop::DosErrorReport,
       .name = "AB3.GRP",
       .sizes = {0},
       .error = Ab3,
       .screen = true},
      {.what = "a runtime stop, the last size noted",
       .stop = Stop::Runtime,
       .name = "AB0.GRP",
       .sizes = {0, 416},
       .error = "Runtime error 101 at 0002:0001.\r\nasc2grp: AB0.GRP is left incomplete (416 "
                "bytes); the group-loading program cannot read it.\n"},
      {.what = "one byte",
       .stop = Stop::Runtime,
       .name = "AB0.GRP",
       .sizes = {0, 1},
       .error = "Runtime error 101 at 0002:0001.\r\nasc2grp: AB0.GRP is left incomplete (1 "
                "byte); the group-loading program cannot read it.\n"},
      {.what = "a name with a control byte, shown escaped",
       .stop = Stop::ProblemReport,
       .name = "A\x1B"
               "0.GRP",
       .sizes = {0},
       .error = "asc2grp: A\\x1B0.GRP is left incomplete (0 bytes); the group-loading program "
                "cannot read it.\n"},
      {.what = "DOS ends the line with CR LF",
       .stop = Stop::ProblemReport,
       .name = "AB3.GRP",
       .sizes = {9011},
       .error = "asc2grp: AB3.GRP is left incomplete (9011 bytes); the group-loading program "
                "cannot read it.\r\n",
       .line_end = "\r\n"},
      {.what = "sizes noted later, the name as it was shown",
       .stop = Stop::Runtime,
       .name = "A\x1B"
               "0.GRP",
       .sizes = {0, 416, 1},
       .error = "Runtime error 101 at 0002:0001.\r\nasc2grp: A\\x1B0.GRP is left incomplete (1 "
                "byte); the group-loading program cannot read it.\n",
       .sized_later = true},
      {.what = "a size noted later, with DOS's line end",
       .stop = Stop::ProblemReport,
       .name = "AB3.GRP",
       .sizes = {0, 9011},
       .error = "asc2grp: AB3.GRP is left incomplete (9011 bytes); the group-loading program "
                "cannot read it.\r\n",
       .line_end = "\r\n",
       .sized_later = true},
      {.what = "a file closed whole",
       .stop = Stop::Runtime,
       .name = "AB0.GRP",
       .sizes = {0, 9011},
       .error = Runtime,
       .closed = true},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.line_end = c.line_end;
    fake.output_is_terminal = fake.error_is_terminal = c.screen;
    fake.error_into_output = c.one_file;
    FakeOutcome outcome = RunToExit(fake, [&](FakePlatform& platform) {
      InputBuffer typed;
      Console console = StartConsole(platform, typed, StopOnConsoleFailure);
      // Declared outside the loop so that one note takes all the sizes in turn. The stops below
      // are handed only the console, so what was noted has to reach them through it.
      IncompleteFileNote note;
      for (std::size_t at = 0; at < c.sizes.size(); ++at) {
        // The first size must go with the name, as the later call passes a size alone.
        if (c.sized_later && at != 0) {
          NoteIncompleteGroupFileSize(console, note, c.sizes[at]);
        } else {
          NoteIncompleteGroupFile(console, note, c.name, c.sizes[at]);
        }
      }
      // After this the stop must not mention the file: only the runtime line is expected, although
      // 9011 bytes were noted.
      if (c.closed) NoteGroupFileClosed(console);
      // A report ends the run, so the runtime stop further down is reached only when neither
      // report was chosen. That is why the report cases expect no "Runtime error" line.
      if (c.stop == Stop::DosErrorReport) ReportAndStop(console, "Opening Ascii File.", 5);
      if (c.stop == Stop::ProblemReport) ReportAndStop(console, "List line 1 is not UTF-8.", 1104);
      RuntimeStop(console, 101, GroupEntryWriteSite);
    });
    // The reports' own text is on standard output, so for them this holds nothing but the hint.
    EXPECT_EQ(outcome.standard_error, c.error) << c.what;
  }
}

TEST(StopOnConsoleFailure, IsTheRuntimeStopAtTheConsolesSites) {
  struct Case {
    FakeOperation failing;
    std::string_view target;
    int error_number, status;
    std::string_view shown, line;
  };
  // A failed read on standard input gives site 0004:0002 and a failed write 0004:0001. EBADF
  // becomes code 6 and ENOSPC becomes 101.
  for (Case c : {Case{FakeOperation::Read, "<stdin>", EBADF, 6,
                      "prompt: ", "Runtime error 006 at 0004:0002.\r\n"},
                 {FakeOperation::Write, "<stdout>", ENOSPC, 101, "",
                  "Runtime error 101 at 0004:0001.\r\n"}}) {
    FakePlatform fake;
    fake.FailOn(c.failing, c.target, 1, c.error_number);
    FakeOutcome outcome = RunToExit(fake, [](FakePlatform& platform) {
      InputBuffer typed;
      Console console = StartConsole(platform, typed, StopOnConsoleFailure);
      // The prompt has to be out before the read waits for an answer. So the failing read still
      // leaves "prompt: " shown, and the failing write is met even though nothing else is written.
      WriteText(console, "prompt: ");
      (void)ReadTypedField(console, 12);
    });
    EXPECT_TRUE(outcome.exited) << c.target;
    EXPECT_EQ(outcome.status, c.status) << c.target;
    EXPECT_EQ(outcome.standard_output, c.shown) << c.target;
    EXPECT_EQ(outcome.standard_error, c.line) << c.target;
  }
}

}  // namespace
}  // namespace asc2grp
