#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

// Begins with a CR LF of its own, which leaves an empty line between the echoed last answer and
// the message.
constexpr std::string_view Success = "\r\n The Conversion program has ended succesfully. \r\n";

// ConversionRun never returns, so RunToExit is needed to get back to the test with what the run
// left behind.
FakeOutcome RunProgram(FakePlatform& fake) {
  return RunToExit(fake, [](FakePlatform& platform) { ConversionRun(platform); });
}

TEST(ConversionRun, AnsweredPromptsOpenTheListAndEndInSuccess) {
  FakePlatform fake;
  fake.files["list.txt"] = "";
  fake.standard_input = "list.txt\nab\n";
  FakeOutcome outcome = RunProgram(fake);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  // The answers are typed with a bare LF but appear in the output ended by CR LF.
  EXPECT_EQ(outcome.standard_output,
            "ASCII input file name: list.txt\r\nGroup ID [up to 5 letters]: ab\r\n" +
                std::string(Success));
  // An empty list leaves the reader's notes at their defaults and no older group file is in the
  // folder, so no hint is due.
  EXPECT_EQ(outcome.standard_error, "");
}

// On a host whose lines end in CR LF (DOS), the hints end so too; the dialogue is as
// everywhere.
TEST(ConversionRun, OnACrLfHostTheHintsEndInCrLf) {
  FakePlatform fake;
  fake.line_end = "\r\n";
  fake.files["list.txt"] = "one\ntwo\n";
  fake.files["AB1.GRP"] = "earlier";
  fake.standard_input = "list.txt\nab\n";
  FakeOutcome outcome = RunProgram(fake);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standard_error,
            "asc2grp: the list has no CR, so it was read as one line; a DOS list ends each line "
            "with CR LF.\r\nasc2grp: this folder also holds AB1.GRP, which this run did not "
            "make.\r\n");
  EXPECT_TRUE(outcome.standard_output.ends_with(Success));
}

// On a host whose console shows code page 437 itself (DOS), a name in a hint keeps its
// letters as the bytes they are, where other hosts show them as UTF-8; a control byte is
// escaped everywhere.
TEST(ConversionRun, OnAHostShowingCodePage437TheHintsKeepTheNamesLetters) {
  struct Case {
    const char* what;
    std::string answers;
    ListEncoding encoding;
    std::string told;
  };
  const Case cases[] = {
      {"the next group file", "list.txt\n\x90\n", ListEncoding::CodePage437,
       "asc2grp: this folder also holds \x90" "1.GRP, which this run did not make.\n"},
      {"a cut name not found", "\x90\x1B" "bcdefghijklmn\nab\n", ListEncoding::CodePage437,
       "asc2grp: a list name keeps its first 12 characters; \"\x90\\x1Bbcdefghijk\" was not "
       "found.\n"},
      {"a group file left incomplete", "list.txt\n\x90\n", ListEncoding::Utf8,
       "asc2grp: \x90" "0.GRP is left incomplete (0 bytes); the group-loading program cannot "
       "read it.\n"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.shown_encoding = TextEncoding::CodePage437;
    fake.files["list.txt"] = c.encoding == ListEncoding::Utf8 ? "\xFF\r\n" : "one\r\n";
    fake.files["\x90" "1.GRP"] = "earlier";
    fake.standard_input = c.answers;
    FakeOutcome outcome =
        RunToExit(fake, [&](FakePlatform& platform) { ConversionRun(platform, c.encoding); });
    EXPECT_EQ(outcome.standard_error, c.told) << c.what;
  }
}

TEST(ConversionRun, ReportsWhyTheListCannotBeOpened) {
  struct Case {
    std::string_view name, report;
  };
  // The third name is nine characters with a NUL as the fifth. A file "list" exists, so a name cut
  // short at the NUL would open it and the run would succeed; error 2 shows that the name was used
  // whole.
  for (Case c :
       {Case{"missing.txt", "Dos Error  2, while Opening Ascii File.\r\n"},
        {"folder", "Dos Error  5, while Opening Ascii File.\r\n"},
        {std::string_view("list\0.txt", 9), "Dos Error  2, while Opening Ascii File.\r\n"}}) {
    FakePlatform fake;
    fake.files["list"] = "";
    fake.folders.insert("folder");
    // The group identifier is given although the list cannot be opened, because the file is not
    // tried until both answers are in.
    fake.standard_input = std::string(c.name) + "\nab\n";
    FakeOutcome outcome = RunProgram(fake);
    EXPECT_EQ(outcome.status, 1) << c.name;
    EXPECT_EQ(outcome.standard_output, "ASCII input file name: " + std::string(c.name) +
                                           "\r\nGroup ID [up to 5 letters]: ab\r\n\r\n" +
                                           std::string(c.report))
        << c.name;
  }
}

TEST(ConversionRun, RefusesAGroupIdThatWouldLeaveTheFolderBeforeOpeningTheList) {
  // "abcd/" has its slash in the fifth place, the last one kept, and the NUL of "ab\0" is passed
  // on by giving the length.
  for (std::string_view group_id : {std::string_view("a/b"), std::string_view("/"),
                                    std::string_view("ab\0", 3), std::string_view("abcd/")}) {
    FakePlatform fake;
    // The list does not exist either, so opening it first would give Dos Error 2 in place of
    // Problem 1101.
    fake.standard_input = "missing.txt\n" + std::string(group_id) + "\n";
    FakeOutcome outcome = RunProgram(fake);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.standard_output,
              "ASCII input file name: missing.txt\r\n"
              "Group ID [up to 5 letters]: " +
                  std::string(group_id) +
                  "\r\n\r\nProblem 1101: Group ID contains a path "
                  "character.");
    EXPECT_TRUE(outcome.files.empty());
  }
}

// The answer is cut to five characters before it is checked: "abcde/x" becomes "abcde", which
// holds no slash.
TEST(ConversionRun, ASlashPastTheFifthCharacterIsCutAwayFirst) {
  FakePlatform fake;
  fake.files["list.txt"] = "";
  fake.standard_input = "list.txt\nabcde/x\n";
  FakeOutcome outcome = RunProgram(fake);
  EXPECT_EQ(outcome.status, 0);
}

TEST(ConversionRun, AnEmptyFileNameReadsTheListFromStandardInput) {
  FakePlatform fake;
  // The empty first line is the file name. Nothing follows the second answer, so the list read
  // from standard input is empty.
  fake.standard_input = "\nab\n";
  FakeOutcome outcome = RunProgram(fake);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standard_output,
            "ASCII input file name: \r\nGroup ID [up to 5 letters]: ab\r\n" + std::string(Success));
}

TEST(OpenAsciiInput, ReadsStandardInputThroughTheAnswersBufferByAnyName) {
  struct Case {
    std::string_view name;
    bool from_standard_input;
  };
  for (Case c : {Case{"", true}, {"/dev/stdin", true}, {"list.txt", false}}) {
    FakePlatform fake;
    fake.files["list.txt"] = "";
    // Makes the fake report a file opened by this name as standard input, which OpenAsciiInput can
    // find out only after opening it.
    fake.standard_input_names = {"/dev/stdin"};
    InputBuffer typed, file_input;
    // No failure handler is given, since no console call is set to fail here.
    Console console = StartConsole(fake, typed, nullptr);
    InputBuffer& input = OpenAsciiInput(console, c.name, file_input);
    // The address is what counts: bytes already read ahead with the answers are in `typed`, and a
    // list read through another buffer would lose them.
    EXPECT_EQ(&input == &typed, c.from_standard_input) << c.name;
    EXPECT_EQ(fake.typed_list_started, c.from_standard_input) << c.name << ": a terminal is set";
    // An empty name opens nothing, so there is nothing to close, and "list.txt" stays open for the
    // caller. Only "/dev/stdin" was opened just to be recognised, and is closed at once.
    EXPECT_EQ(fake.CallsOn(FakeOperation::Close, c.name), c.name == "/dev/stdin" ? 1u : 0u)
        << c.name << ": standard input opened anew is closed again";
  }
}

// The fake fails the close of the list as asked and maps it as a file read. A real
// platform tells a read file from a written one by its handle, and no real close of a
// file opened for reading can be made to fail but on a handle that is none (6 either
// way): a real platform that took the list's failed close for a write fault (160) would
// pass every test. Accepted as it stands.
TEST(ConversionRun, AFailedCloseOfTheListIsARuntimeStopWithAReadFault) {
  FakePlatform fake;
  fake.files["list.txt"] = "";
  fake.standard_input = "list.txt\nab\n";
  fake.FailOn(FakeOperation::Close, "list.txt", 1, EIO);
  FakeOutcome outcome = RunProgram(fake);
  EXPECT_EQ(outcome.status, 161) << "the list was read, not written";
  // The last number tells the place of the stop: 0002 for the close of the list, where a failed
  // read of it gives 0001.
  EXPECT_EQ(outcome.standard_error, "Runtime error 161 at 0001:0002.\r\n");
}

TEST(ConversionRun, OnWindowsRefusesItsPathCharactersAndPortsBeforeOpeningTheList) {
  struct Case {
    std::string_view group_id, report;
  };
  // The group number is added to the identifier before the device check matters: "com" would give
  // COM1.GRP, a port, while "com1" gives COM10.GRP and "con" gives CON0.GRP, which are plain
  // files. That is why the last two run to success.
  for (Case c : {Case{"..\\ab", "Problem 1101: Group ID contains a path character."},
                 {"c:ab", "Problem 1101: Group ID contains a path character."},
                 {"cOm", "Problem 1102: Group ID names a device."},
                 {"lpt", "Problem 1102: Group ID names a device."},
                 // o grave has no capital of its own: the names are COM0.GRP, COM1.GRP, ...
                 {"c\x95m", "Problem 1102: Group ID names a device."},
                 // The name's part before its first dot is the device: NUL.0.GRP.
                 {"nUl.", "Problem 1102: Group ID names a device."},
                 {"com1", ""},
                 {"con", ""}}) {
    FakePlatform fake;
    // The rules are set on the fake, so the Windows refusals are tested on any host.
    fake.name_rules = &WindowsFileNameRules;
    fake.files["list.txt"] = "";
    fake.standard_input = "list.txt\n" + std::string(c.group_id) + "\n";
    FakeOutcome outcome = RunProgram(fake);
    const std::string dialogue = "ASCII input file name: list.txt\r\nGroup ID [up to 5 letters]: " +
                                 std::string(c.group_id) + "\r\n";
    if (c.report.empty()) {
      EXPECT_EQ(outcome.status, 0) << c.group_id;
      EXPECT_EQ(outcome.standard_output, dialogue + std::string(Success)) << c.group_id;
    } else {
      EXPECT_EQ(outcome.status, 1) << c.group_id;
      EXPECT_EQ(outcome.standard_output, dialogue + "\r\n" + std::string(c.report)) << c.group_id;
      // Here the list exists, so opening it too early would not change the report; the log of
      // calls is what shows that no file was opened or created.
      EXPECT_TRUE(std::none_of(outcome.call_log.begin(), outcome.call_log.end(),
                               [](const FakeCall& call) {
                                 return call.operation == FakeOperation::Open ||
                                        call.operation == FakeOperation::Create;
                               }))
          << c.group_id << ": no file is opened";
    }
  }
}

}  // namespace
}  // namespace asc2grp
