/*
 * Runs conversions on a fake platform and compares what they leave behind: group files, console
 * text, standard error, exit status and the platform calls made. Two tests call ConvertGroups
 * directly with the list on standard input; the other conversions keep the list among the fake's
 * files, type its name and the identifier, and go through ConversionRun to its exit. Failures,
 * links and files of earlier runs are set on the fake before the run starts. Expected sizes come
 * from a 2-byte header and 91 bytes for each entry, so a full group of 99 makes 9011 bytes.
 */
#include "conversion/group_conversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "conversion/conversion_run.h"
#include "conversion/fatal_stops.h"
#include "platform/fake_platform.h"
#include "platform_limits.h"

namespace asc2grp {
namespace {

using namespace std::string_literals;

// The console text up to the second answer, both answers echoed. It fits runs whose list is typed
// as list.txt; the test that types other list names builds its own.
constexpr std::string_view Dialogue =
    "ASCII input file name: list.txt\r\nGroup ID [up to 5 letters]: ab\r\n";
// Follows the last group's closing blank line when a run ends with status 0.
constexpr std::string_view Success = "\r\n The Conversion program has ended succesfully. \r\n";

// The counters 1 to `count` as a group shows them, each in two columns and a lone CR.
std::string CountersTo(int count) {
  // Counts below 10 get a leading space, so each counter up to 99 takes three bytes: 9 gives " 9"
  // and a CR, 10 gives "10" and a CR.
  std::string shown;
  for (int i = 1; i <= count; ++i) shown += (i < 10 ? " " : "") + std::to_string(i) + "\r";
  return shown;
}

// A list of `count` lines of 30 characters, each with both columns filled.
std::string ListOf(int count) {
  // With its CR LF a line takes 32 bytes. Since each line makes an entry, the count alone decides
  // the groups: 150 lines give 99 and 51, 250 give 99, 99 and 52.
  std::string list;
  for (int i = 0; i < count; ++i) list += "name                column 3  \r\n";
  return list;
}

// Adds the list and the typed answers to whatever the caller has already put on `fake`, so
// failures and earlier files must be set before this call. The outcome is taken after the run has
// exited.
FakeOutcome RunOnList(FakePlatform& fake, const std::string& list) {
  fake.files["list.txt"] = list;
  fake.standard_input = "list.txt\nab\n";
  return RunToExit(fake, [](FakePlatform& platform) { ConversionRun(platform); });
}

// The longest case, five letters and three digits, comes to 12 characters and just fills a
// GroupFileName. An empty identifier leaves the number alone in front of the extension, and a
// space or a dot in the identifier is kept.
TEST(MakeGroupFileName, JoinsTheUpperCasedIdNumberAndExtension) {
  struct Case {
    std::string_view group_id;
    GroupNumber group_number;
    std::string_view name;
  };
  // The last name is split into two literals because a hex escape takes in every hex digit after
  // it: joined, \x8E and the 3 would be read as one escape.
  for (Case c : {Case{"ab", 0, "AB0.GRP"},
                 {"ab", 12, "AB12.GRP"},
                 {"abcde", 999, "ABCDE999.GRP"},
                 {"", 1, "1.GRP"},
                 {"a b.", 7, "A B.7.GRP"},
                 {"\x82t\x84", 3,
                  "\x90T\x8E"
                  "3.GRP"}}) {
    EXPECT_EQ(MakeGroupFileName(GroupId(c.group_id), c.group_number).View(), c.name);
  }
}

// The list is read through the same buffer that the console was started with, and no questions are
// asked, so the whole of standard input is list text.
TEST(ConvertGroups, WritesEachGroupFileInOneWrite) {
  FakePlatform fake;
  fake.standard_input = ListOf(250);
  InputBuffer typed;
  Console console = StartConsole(fake, typed, StopOnConsoleFailure);
  ConvertGroups(console, GroupId("ab"), typed);
  // Each group file: one create, one write, one close, whatever the host's buffer sizes;
  // the list is read a block at a time, as large as the host's read block, and once more
  // to find its end.
  for (const char* name : {"AB0.GRP", "AB1.GRP", "AB2.GRP"}) {
    EXPECT_EQ(fake.CallsOn(FakeOperation::Write, name), 1u) << name;
    EXPECT_EQ(fake.CallsOn(FakeOperation::Create, name), 1u) << name;
    EXPECT_EQ(fake.CallsOn(FakeOperation::Close, name), 1u) << name;
  }
  // Division rounded up, so that a last block only partly filled still counts as a read. The 250
  // lines are 8000 bytes; with a block of 4096 bytes, say, that would be 2 reads.
  const std::size_t list_reads = (ListOf(250).size() + InputBlockSize - 1) / InputBlockSize;
  EXPECT_EQ(fake.CallsOn(FakeOperation::Read, "<stdin>"), list_reads + 1);
  // Three group files and nothing else: the list came through standard input, so it is not counted
  // among the files here.
  ASSERT_EQ(fake.files.size(), 3u);
  EXPECT_EQ(fake.files["AB0.GRP"].size(), 2 + 99 * 91u);
  // The header is the entry count, low byte first: 0x63 is 99. The s suffix keeps the NUL in the
  // expected text, which would otherwise end before it.
  EXPECT_EQ(fake.files["AB1.GRP"].substr(0, 2), "\x63\x00"s);
  EXPECT_EQ(fake.files["AB2.GRP"].size(), 2 + 52 * 91u);
  EXPECT_EQ(fake.files["AB2.GRP"].substr(0, 2), "\x34\x00"s);
}

TEST(ConvertGroups, HeaderCountsOnlyTheEntriesWritten) {
  FakePlatform fake;
  fake.standard_input = "name                column 3\r\nshort\r\n\r\nname 2              c\r\n";
  InputBuffer typed;
  Console console = StartConsole(fake, typed, StopOnConsoleFailure);
  ConvertGroups(console, GroupId("ab"), typed);
  EXPECT_EQ(fake.files["AB0.GRP"].size(), 2 + 2 * 91u);
  EXPECT_EQ(fake.files["AB0.GRP"].substr(0, 2), "\x02\x00"s);
  // ConvertGroups returns here without ending the run, so what the console still holds has to be
  // flushed before the output is compared.
  FlushConsole(console);
  EXPECT_EQ(fake.standard_output,
            "Opening Group File Name: AB0.GRP\r\nReading for AB0\r\n 1\r 2\r 3\r 4\r\r\n"
            "Writing AB0\r\n 1\r 2\r 3\r 4\r\r\n\r\n");
}

TEST(ConvertGroups, AfterAShortWriteTheCountersStopBeforeTheFirstEntryNotStoredWhole) {
  // Line 3 is short and writes no entry; the file takes four entries whole and part of the
  // fifth, which is line 6: the counters shown are those of lines 1 to 5.
  std::string list = ListOf(2) + "short\r\n" + ListOf(7);
  // `stored` counts the bytes taken after the header, and `size` is the whole file as the report
  // gives it, header included: 4 * 91 + 50 + 2 is 416.
  struct Case {
    std::size_t stored;
    std::string_view counters, size;
  };
  for (Case c : {Case{4 * GroupEntrySize + 50, " 1\r 2\r 3\r 4\r 5\r", "416"},
                 {2 * GroupEntrySize, " 1\r 2\r 3\r", "184"},
                 {GroupEntrySize - 1, "", "92"}}) {
    FakePlatform fake;
    // Header and entries go out in a single write, so the header's size is added to place the cut
    // among the entries.
    fake.ShortWriteOn("AB0.GRP", 1, GroupHeaderSize + c.stored);
    FakeOutcome outcome = RunOnList(fake, list);
    EXPECT_EQ(outcome.status, 101) << c.stored;
    EXPECT_EQ(outcome.standard_error,
              "Runtime error 101 at 0002:0001.\r\nasc2grp: AB0.GRP is left incomplete ("s +
                  std::string(c.size) + " bytes); the group-loading program cannot read it.\n")
        << c.stored;
    EXPECT_TRUE(std::string_view(outcome.standard_output)
                    .ends_with("\r\nWriting AB0\r\n"s + std::string(c.counters)))
        << c.stored << ": " << outcome.standard_output;
    EXPECT_EQ(outcome.files["AB0.GRP"].size(), GroupHeaderSize + c.stored) << c.stored;
  }
}

// The kind of stop depends on how far the group file got. A refused create or a header not stored
// whole ends in a worded report and status 1; once the header is stored, a failed write or close
// ends in a runtime error whose code is the exit status.
TEST(ConvertGroups, EveryFailureEndsInTheStopNamedForIt) {
  struct Case {
    const char* what;
    FakeOperation operation;
    std::string_view target;
    std::size_t nth;
    int error_number;
    int status;
    std::string console_end, standard_error;
    std::size_t files;       // group files left, the last one possibly incomplete
    std::size_t stored = 0;  // for a write: the bytes it stores before it fails
    bool earlier_file = false;  // AB0.GRP is there from an earlier run
  };
  // The list has 150 lines, so a failure on AB1.GRP comes after AB0.GRP was finished. The failed
  // close leaves all 9011 bytes in place, yet the file is still reported as incomplete, since the
  // close is part of writing it.
  const Case cases[] = {
      {"first create refused", FakeOperation::Create, "AB0.GRP", 1, EACCES, 1,
       "Opening Group File Name: AB0.GRP\r\n\r\nDos Error  5, while Opening Group file AB0.GRP\r\n",
       "", 0},
      {"second create on a read-only disk", FakeOperation::Create, "AB1.GRP", 1, EROFS, 1,
       "Opening Group File Name: AB1.GRP\r\n\r\nProblem  150: Opening Group file AB1.GRP", "", 1},
      {"second group file takes nothing", FakeOperation::Write, "AB1.GRP", 1, ENOSPC, 1,
       "\r\nProblem 1099: Writing Group Header",
       "asc2grp: AB1.GRP is left incomplete (0 bytes); the group-loading program cannot read it.\n",
       2},
      {"second group file takes one byte", FakeOperation::Write, "AB1.GRP", 1, EFBIG, 1,
       "\r\nProblem 1099: Writing Group Header",
       "asc2grp: AB1.GRP is left incomplete (1 byte); the group-loading program cannot read it.\n",
       2, 1},
      {"first group's entries", FakeOperation::Write, "AB0.GRP", 1, EIO, 160,
       "Writing AB0\r\n 1\r 2\r 3\r",
       "Runtime error 160 at 0002:0001.\r\nasc2grp: AB0.GRP is left incomplete (275 bytes); the "
       "group-loading program cannot read it.\n",
       1, GroupHeaderSize + 3 * GroupEntrySize},
      {"first group file's close", FakeOperation::Close, "AB0.GRP", 1, EIO, 160,
       "Writing AB0\r\n" + CountersTo(99),
       "Runtime error 160 at 0001:0003.\r\nasc2grp: AB0.GRP is left incomplete (9011 bytes); the "
       "group-loading program cannot read it.\n",
       1},
      {"an earlier run's first group file cannot be emptied", FakeOperation::Empty, "AB0.GRP", 1,
       EIO, 1, "Opening Group File Name: AB0.GRP\r\n\r\nProblem  160: Opening Group file AB0.GRP",
       "", 1, 0, true},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    if (c.earlier_file) fake.files["AB0.GRP"] = "an earlier run's AB0.GRP";
    // A write that stores part of its bytes needs the short write; with `stored` at 0 the call
    // fails outright, which for a write leaves a file of 0 bytes.
    if (c.stored != 0) {
      fake.ShortWriteOn(c.target, c.nth, c.stored, c.error_number);
    } else {
      fake.FailOn(c.operation, c.target, c.nth, c.error_number);
    }
    FakeOutcome outcome = RunOnList(fake, ListOf(150));
    EXPECT_TRUE(outcome.exited) << c.what;
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_EQ(outcome.standard_error, c.standard_error) << c.what;
    std::string_view shown = outcome.standard_output;
    EXPECT_TRUE(shown.starts_with(Dialogue)) << c.what;
    EXPECT_TRUE(shown.ends_with(c.console_end)) << c.what << ": " << shown;
    EXPECT_EQ(outcome.files.size(), 1 + c.files) << c.what << " (the list and the group files)";
    // With two group files left, the failure struck the second, so the first must be whole.
    if (c.files >= 2) {
      EXPECT_EQ(outcome.files["AB0.GRP"].size(), 2 + 99 * 91u) << c.what;
    }
  }
}

// The list is known by the file behind a name, not by the name: two cases reach it through a link,
// once from the typed name and once from the group file's name.
TEST(ConvertGroups, RefusesToEmptyTheListItselfAndKeepsTheGroupsBefore) {
  const std::string list = ListOf(150);
  const std::string first_group = "AB0.GRP";
  struct Case {
    const char* what;
    std::string list_name;    // the name typed for the list
    std::string file;         // the file that holds it
    std::string link;         // a second name for that file, when not empty
    std::string group;        // the group file that is the list
    std::size_t groups_made;  // whole group files before it
  };
  for (const Case& c :
       {Case{"the first group file", "AB0.GRP", "AB0.GRP", "", "AB0.GRP", 0},
        {"a later group file", "AB1.GRP", "AB1.GRP", "", "AB1.GRP", 1},
        {"the list named through a link", "list.txt", "AB1.GRP", "list.txt", "AB1.GRP", 1},
        {"a group file name that links to the list", "list.txt", "list.txt", "AB0.GRP", "AB0.GRP",
         0}}) {
    FakePlatform fake;
    fake.files[c.file] = list;
    // A link is kept apart from the files, so it adds nothing to the number of files checked at
    // the end.
    if (!c.link.empty()) fake.links[c.link] = c.file;
    fake.standard_input = c.list_name + "\nab\n";
    FakeOutcome outcome = RunToExit(fake, [](FakePlatform& platform) { ConversionRun(platform); });
    std::string shown =
        "ASCII input file name: " + c.list_name + "\r\nGroup ID [up to 5 letters]: ab\r\n";
    // When the list is AB1.GRP, the first group runs to its end before the second name is refused,
    // and its console text comes first.
    if (c.groups_made == 1) {
      shown += "Opening Group File Name: AB0.GRP\r\nReading for AB0\r\n" + CountersTo(99) +
               "\r\nWriting AB0\r\n" + CountersTo(99) + "\r\n\r\n";
    }
    // The name is announced before the check, so the opening line stands in front of the report.
    shown += "Opening Group File Name: " + c.group + "\r\n\r\nProblem 1103: Group file " + c.group +
             " is the ASCII input file.";
    EXPECT_EQ(outcome.status, 1) << c.what;
    EXPECT_EQ(outcome.standard_output, shown) << c.what;
    EXPECT_EQ(outcome.files.at(c.file), list) << c.what << ": the list is untouched";
    EXPECT_EQ(outcome.files.size(), 1 + c.groups_made) << c.what;
    if (c.groups_made == 1) {
      EXPECT_EQ(outcome.files.at(first_group).size(), 2 + 99 * 91u) << c.what;
    }
  }
}

}  // namespace
// A link from one group file name to another would let a later group overwrite an earlier one of
// the same run. A file left by an earlier run under the same name is no obstacle: it is emptied
// and filled again.
TEST(ConvertGroups, RefusesToEmptyAGroupFileMadeBeforeAndEmptiesAnyOther) {
  struct Case {
    const char* what;
    std::string link, target;  // a second name `link` for the group file `target`, when set
    int refused_at;            // the group whose file is refused, or -1
  };
  for (const Case& c : {Case{"AB1.GRP a second name for AB0.GRP", "AB1.GRP", "AB0.GRP", 1},
                        {"AB2.GRP a second name for AB1.GRP", "AB2.GRP", "AB1.GRP", 2},
                        {"AB1.GRP an earlier run's own file", "", "", -1}}) {
    FakePlatform fake;
    fake.files["list.txt"] = ListOf(250);
    fake.files["AB0.GRP"] = "an earlier run's AB0.GRP";
    fake.files["AB1.GRP"] = "an earlier run's AB1.GRP";
    // The earlier run's file must give way first, so that the name leads to the target through the
    // link alone.
    if (!c.link.empty()) {
      fake.files.erase(c.link);
      fake.links[c.link] = c.target;
    }
    fake.standard_input = "list.txt\nab\n";
    FakeOutcome outcome = RunToExit(fake, [](FakePlatform& platform) { ConversionRun(platform); });
    std::string shown = std::string(Dialogue);
    // `refused_at` is also the number of groups finished before the refusal: at 2, groups 0 and 1
    // are shown in full. Without a refusal all three are.
    for (int group = 0; group < (c.refused_at < 0 ? 3 : c.refused_at); ++group) {
      const std::string id = "AB" + std::to_string(group);
      const int lines = group < 2 ? 99 : 52;
      shown += "Opening Group File Name: " + id + ".GRP\r\nReading for " + id + "\r\n" +
               CountersTo(lines) + "\r\nWriting " + id + "\r\n" + CountersTo(lines) + "\r\n\r\n";
    }
    EXPECT_EQ(outcome.files.at("AB0.GRP").size(), 2 + 99 * 91u) << c.what;
    if (c.refused_at >= 0) {
      EXPECT_EQ(outcome.status, 1) << c.what;
      EXPECT_EQ(outcome.standard_output, shown + "Opening Group File Name: " + c.link +
                                             "\r\n\r\nProblem 1106: Group file " + c.link +
                                             " is group file " + c.target + ".")
          << c.what;
      EXPECT_FALSE(outcome.files.contains(c.link)) << c.what;
      // The target comes before the refused group and so is one of the full groups, with 99
      // entries.
      EXPECT_EQ(outcome.files.at(c.target).size(), 2 + 99 * 91u) << c.what << ": kept whole";
    } else {
      EXPECT_EQ(outcome.status, 0) << c.what;
      EXPECT_EQ(outcome.standard_output, shown + std::string(Success)) << c.what;
      EXPECT_EQ(outcome.files.at("AB1.GRP").size(), 2 + 99 * 91u) << c.what;
      EXPECT_EQ(outcome.files.at("AB2.GRP").size(), 2 + 52 * 91u) << c.what;
    }
  }
}

// On a terminal the screen is whole before each open that may wait: the list's, and a group
// file's whose name is taken (a FIFO there waits for its reader). A name found free makes a
// new file, which waits for nothing: no write is spent before it. The clock stands still,
// so no frame falls due on its own.
TEST(ConvertGroups, OnATerminalTheScreenIsWholeBeforeEachOpenThatMayWait) {
  // 34 bytes: the announcement is the whole difference between the two cases.
  const std::size_t opening_line = std::string_view("Opening Group File Name: AB0.GRP\r\n").size();
  struct Case {
    bool name_taken;
    std::size_t shown_before_group_file;  // bytes on the screen at its last open
  };
  // With the name free, the announcement is still held back at the create, so just the dialogue
  // has reached the screen. With the name taken, it must be out before the open.
  for (Case c : {Case{false, Dialogue.size()}, {true, Dialogue.size() + opening_line}}) {
    FakePlatform fake;
    fake.output_is_terminal = true;
    if (c.name_taken) fake.files["AB0.GRP"] = "old";
    FakeOutcome outcome = RunOnList(fake, ListOf(1));
    ASSERT_EQ(outcome.status, 0) << c.name_taken;
    std::size_t shown_before_list = 0;
    std::size_t shown_before_group_file = 0;
    // A later matching call overwrites an earlier one, so if a name is tried more than once, the
    // figure kept is that of its last try.
    for (const FakeCall& call : outcome.call_log) {
      if (call.target == "list.txt" && call.operation == FakeOperation::Open) {
        shown_before_list = call.output_before;
      }
      if (call.target == "AB0.GRP" && call.operation == FakeOperation::Create) {
        shown_before_group_file = call.output_before;
      }
    }
    EXPECT_EQ(shown_before_list, Dialogue.size()) << c.name_taken << ": the answers echoed";
    EXPECT_EQ(shown_before_group_file, c.shown_before_group_file) << c.name_taken;
  }
}

}  // namespace asc2grp
