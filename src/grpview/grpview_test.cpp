#include "grpview/grpview.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "groupfile/group_file_bytes.h"
#include "platform/fake_platform.h"
#include "version.h"

namespace asc2grp {
namespace {

TEST(ShowVerdicts, GivesEachFileItsCountOrInvalidAsTheViewerChecksIt) {
  FakePlatform fake;
  const std::string two = ListEntryBytes("a", "b") + ListEntryBytes("c", "d");
  fake.files["AB0.GRP"] = GroupFileBytes(2, two);
  fake.files["EMPTY.GRP"] = GroupFileBytes(0, "");
  // The size the header asks for, but with no mark in its second entry.
  std::string unmarked = GroupFileBytes(2, two);
  unmarked[2 + 91 + 86] = 'K';
  fake.files["UNMARKED.GRP"] = unmarked;
  // A header that counts 12 and no entries: the number is not its count.
  fake.files["SHORT.GRP"] = GroupFileBytes(12, "");
  fake.files["-"] = GroupFileBytes(2, two);
  fake.folders.insert("FOLDER.GRP");
  const std::array<const char*, 7> names = {
      "AB0.GRP", "EMPTY.GRP", "UNMARKED.GRP", "SHORT.GRP", "MISSING.GRP", "FOLDER.GRP", "-"};
  FakeOutcome outcome =
      RunToExit(fake, [&](FakePlatform& platform) { ShowVerdicts(platform, names); });
  EXPECT_EQ(outcome.status, 0);
  // "-" is a file's name here, never standard input.
  EXPECT_EQ(outcome.standard_output, "2\n0\ninvalid\ninvalid\ninvalid\ninvalid\n2\n");
  EXPECT_EQ(outcome.standard_error, "");
}

// On a host that shows code page 437 itself (DOS), the table shows the bytes from 0x80 up
// of an entry and of a name as they are, and escapes a control character and a backslash
// as it does everywhere, so that it is the table of any other host but for its letters;
// --raw keeps every byte, and JSON stays UTF-8.
TEST(RunGroupView, OnAHostShowingCodePage437TheTableKeepsTheLetters) {
  const std::string name =
      "\x8E"
      "B0.GRP";
  const std::string header =
      " #  column 1             | column 2                    | column 3                    | "
      "column 4\n";
  const std::string column2 = " | " + std::string(27, ' ') + " | ";
  struct Case {
    const char* form;
    std::string output;
  };
  for (const Case& c : {
           Case{"", name + ": 1 entry\n" + header + " 1  Br\x81" + "ck\\x09x" +
                        std::string(10, ' ') + column2 + "a\\\\b" + std::string(23, ' ') + " |\n"},
           Case{"--raw", name + ": 1 entry\n" + header + " 1  Br\x81" + "ck\tx" +
                             std::string(13, ' ') + column2 + "a\\b" + std::string(24, ' ') +
                             " |\n"},
           Case{"--json",
                "{\"files\": [\n  {\"name\": \"\xC3\x84" + std::string("B0.GRP") +
                    "\", \"valid\": true, \"count\": 1, \"entries\": [\n    {\"column1\": "
                    "\"Br\xC3\xBC" +
                    "ck\\u0009x\", \"column2\": \"\", \"column3\": \"a\\\\b\", \"column4\": "
                    "\"\"}\n  ]}\n]}\n"},
       }) {
    FakePlatform fake;
    fake.shown_encoding = TextEncoding::CodePage437;
    fake.files[name] = GroupFileBytes(1, ListEntryBytes("Br\x81"
                                                        "ck\tx",
                                                        "a\\b"));
    std::vector<const char*> arguments = {name.c_str()};
    if (*c.form != '\0') arguments.insert(arguments.begin(), c.form);
    FakeOutcome outcome = RunToExit(fake, [&](FakePlatform& platform) {
      RunGroupView(platform, std::span<const char* const>(arguments));
    });
    EXPECT_EQ(outcome.status, 0) << c.form;
    EXPECT_EQ(outcome.standard_output, c.output) << c.form;
  }
  // A message names a file, or an option, as the table does there.
  const std::string missing =
      "\x8E\x1B"
      ".GRP";
  const std::string missing_said = "grpview: \x8E\\x1B.GRP: No such file or directory\n";
  struct Message {
    std::vector<const char*> arguments;
    std::string said;
  };
  for (const Message& m :
       {Message{{missing.c_str()}, missing_said},
        Message{{"--json", missing.c_str()}, missing_said},
        Message{{"--\x8E"}, "grpview: unknown option '--\x8E'; see 'grpview --help'\n"}}) {
    FakePlatform fake;
    fake.shown_encoding = TextEncoding::CodePage437;
    FakeOutcome outcome = RunToExit(fake, [&](FakePlatform& platform) {
      RunGroupView(platform, std::span<const char* const>(m.arguments));
    });
    EXPECT_EQ(outcome.standard_error, m.said) << m.arguments[0];
  }
}

// On a host whose lines end in CR LF (DOS), every line of the viewer's own text ends so; the
// bytes of an entry, an LF among them, go as they are where the form keeps them, and the
// JSON document, data for other tools, keeps the LF line ends it has everywhere.
TEST(RunGroupView, OnACrLfHostEndsItsOwnLinesSoAndKeepsTheEntriesBytes) {
  struct Case {
    std::vector<const char*> arguments;
    std::string output;
  };
  const std::string entry = ListEntryBytes("two\nlines", "x");
  const std::string row =
      std::string(" 1  two") + " | " + std::string(27, ' ') + " | x" + std::string(26, ' ') + " |";
  const std::string header =
      " #  column 1             | column 2                    | column 3                    | "
      "column 4\r\n";
  const std::string json_file =
      "{\"name\": \"AB0.GRP\", \"valid\": true, \"count\": 1, \"entries\": [\n    {\"column1\": "
      "\"two\\u000Alines\", \"column2\": \"\", \"column3\": \"x\", \"column4\": \"\"}\n  ]}";
  for (const Case& c : {
           Case{{"AB0.GRP"},
                "AB0.GRP: 1 entry\r\n" + header + " 1  two\\x0Alines" + std::string(8, ' ') +
                    row.substr(7) + "\r\n"},
           Case{{"--raw", "AB0.GRP"},
                "AB0.GRP: 1 entry\r\n" + header + " 1  two\nlines" + std::string(11, ' ') +
                    row.substr(7) + "\r\n"},
           Case{{"--list", "AB0.GRP"},
                "two\nlines" + std::string(11, ' ') + "x" + std::string(26, ' ') + "\r\n"},
           Case{{"--json", "AB0.GRP"}, "{\"files\": [\n  " + json_file + "\n]}\n"},
           Case{{"--json", "AB0.GRP", "AB0.GRP"},
                "{\"files\": [\n  " + json_file + ",\n  " + json_file + "\n]}\n"},
           Case{{"--version"}, "grpview " + std::string(ProgramVersion) + "\r\n"},
       }) {
    FakePlatform fake;
    fake.line_end = "\r\n";
    fake.files["AB0.GRP"] = GroupFileBytes(1, entry);
    FakeOutcome outcome = RunToExit(fake, [&](FakePlatform& platform) {
      RunGroupView(platform, std::span<const char* const>(c.arguments));
    });
    EXPECT_EQ(outcome.status, 0) << c.arguments[0];
    EXPECT_EQ(outcome.standard_output, c.output) << c.arguments[0];
  }
  // Help, and a message on standard error, JSON's among them: no LF without its CR.
  for (std::vector<const char*> arguments :
       {std::vector<const char*>{"--help"}, std::vector<const char*>{"--bad"},
        std::vector<const char*>{"--json", "AB9.GRP"}}) {
    FakePlatform fake;
    fake.line_end = "\r\n";
    FakeOutcome outcome = RunToExit(fake, [&](FakePlatform& platform) {
      RunGroupView(platform, std::span<const char* const>(arguments));
    });
    const bool json = std::string_view(arguments[0]) == "--json";
    const std::string said =
        json ? outcome.standard_error : outcome.standard_output + outcome.standard_error;
    EXPECT_GT(said.size(), 10u) << arguments[0];
    EXPECT_TRUE(said.ends_with("\r\n")) << arguments[0];
    for (std::size_t at = said.find('\n'); at != std::string::npos; at = said.find('\n', at + 1)) {
      ASSERT_EQ(said[at - 1], '\r') << arguments[0] << " at " << at;
    }
  }
}

// A name that holds a right-to-left override (U+202E) would turn around the line it stands
// in: every form and message shows it as \xHH of its bytes, as a control character, on a
// host showing UTF-8 and on one showing code page 437 itself alike; JSON has its own escape
// for it, from which a parser reads the same name.
TEST(RunGroupView, ShowsANameThatWouldTurnTheLineAroundEscaped) {
  const std::string name =
      "report\xE2\x80\xAE"
      "fdp.GRP";
  const std::string shown = "report\\xE2\\x80\\xAEfdp.GRP";
  const std::string missing =
      "gone\xE2\x80\xAE"
      "fdp.GRP";
  const std::string bad =
      "bad\xE2\x81\xA6"
      ".GRP";                                          // U+2066
  const std::string option = "--\xEF\xBB\xBF" + name;  // U+FEFF
  struct Case {
    std::vector<const char*> arguments;
    std::string output, error;
    int status;
  };
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::CodePage437}) {
    for (const Case& c : {
             Case{{name.c_str()}, shown + ": 0 entries\n", "", 0},
             {{"--raw", name.c_str()}, shown + ": 0 entries\n", "", 0},
             {{"--json", name.c_str()},
              "{\"files\": [\n  {\"name\": \"report\\u202Efdp.GRP\", \"valid\": true, \"count\": "
              "0, \"entries\": []}\n]}\n",
              "",
              0},
             {{missing.c_str()},
              "",
              "grpview: gone\\xE2\\x80\\xAEfdp.GRP: No such file or directory\n",
              1},
             {{bad.c_str()},
              "",
              "grpview: bad\\xE2\\x81\\xA6.GRP: byte 0: the header counts more than 99 entries\n",
              1},
             {{"--list", bad.c_str()},
              "",
              "grpview: bad\\xE2\\x81\\xA6.GRP: byte 0: the header counts more than 99 entries\n",
              1},
             {{option.c_str()},
              "",
              "grpview: unknown option '--\\xEF\\xBB\\xBF" + shown + "'; see 'grpview --help'\n",
              2},
         }) {
      FakePlatform fake;
      fake.shown_encoding = encoding;
      fake.files[name] = GroupFileBytes(0, "");
      fake.files[bad] = std::string(2, '\xFF');
      FakeOutcome outcome = RunToExit(fake, [&](FakePlatform& platform) {
        RunGroupView(platform, std::span<const char* const>(c.arguments));
      });
      const std::string named = testing::PrintToString(c.arguments.back()) + " in " +
                                std::to_string(static_cast<int>(encoding));
      EXPECT_EQ(outcome.status, c.status) << named;
      EXPECT_EQ(outcome.standard_output, c.output) << named;
      EXPECT_EQ(outcome.standard_error, c.error) << named;
    }
  }
}

// The same rules as the converter's, in the same words: help and the version take no
// argument after them; -- ends the options; /? is help where the host's commands have it
// so, and a file's name elsewhere.
TEST(RunGroupView, ReadsTheArgumentsAsTheConverterDoes) {
  enum class Host { Posix, Windows, Dos };
  // What the viewer did, where it neither refused an argument nor missed a file: help,
  // the version, or the table of AB0.GRP. Any other text is standard error's line.
  constexpr std::string_view Help = "(help)", Version = "(version)", Table = "(table)";
  struct Case {
    Host host;
    std::vector<const char*> arguments;
    std::string_view outcome;
    int status = 2;  // of a line on standard error
  };
  const Host posix = Host::Posix, windows = Host::Windows, dos = Host::Dos;
  const std::string_view missing_h = "grpview: -h: No such file or directory\n",
                         missing_slash = "grpview: /?: No such file or directory\n";
  for (const Case& c : {
           Case{posix, {"AB0.GRP"}, Table},
           {posix, {"-h"}, Help},
           {posix, {"AB0.GRP", "-h"}, Help},
           {posix, {"--raw", "--help"}, Help},
           {posix, {"AB0.GRP", "--version"}, Version},
           {posix, {"-h", "extra"}, "unexpected argument 'extra'"},
           {posix, {"-h", "AB0.GRP"}, "unexpected argument 'AB0.GRP'"},
           {posix, {"--raw", "-h", "AB0.GRP"}, "unexpected argument 'AB0.GRP'"},
           {posix, {"--version", "extra"}, "unexpected argument 'extra'"},
           {posix, {"--help", "--utf8"}, "unexpected argument '--utf8'"},
           {posix, {"--help", "--bogus"}, "unexpected argument '--bogus'"},
           {posix, {"-h", "--", "AB0.GRP"}, "unexpected argument '--'"},
           {posix, {"-h", "two\nlines"}, "unexpected argument 'two\\x0Alines'"},
           {posix, {"--bogus", "-h"}, "unknown option '--bogus'"},
           {posix, {"--", "-h"}, missing_h, 1},
           {posix, {"/?"}, missing_slash, 1},
           {windows, {"/?"}, Help},
           {windows, {"AB0.GRP", "/?"}, Help},
           {windows, {"/?", "AB0.GRP"}, "unexpected argument 'AB0.GRP'"},
           {windows, {"-h", "/?"}, "unexpected argument '/?'"},
           // DOS shows code page 437 itself: é is kept as its byte.
           {dos, {"/?"}, Help},
           {dos, {"/?", "\x82.GRP"}, "unexpected argument '\x82.GRP'"},
       }) {
    std::string named = "on host " + std::to_string(static_cast<int>(c.host)) + ":";
    for (const char* argument : c.arguments) named += std::string(" ") + argument;
    FakePlatform fake;
    if (c.host != Host::Posix) fake.name_rules = &WindowsFileNameRules;
    if (c.host == Host::Dos) {
      fake.line_end = "\r\n";
      fake.shown_encoding = TextEncoding::CodePage437;
    }
    fake.files["AB0.GRP"] = GroupFileBytes(0, "");
    FakeOutcome outcome = RunToExit(fake, [&c](FakePlatform& platform) {
      RunGroupView(platform, std::span<const char* const>(c.arguments));
    });
    const std::string line_end = c.host == Host::Dos ? "\r\n" : "\n";
    const bool shown = c.outcome == Help || c.outcome == Version || c.outcome == Table;
    EXPECT_EQ(outcome.status, shown ? 0 : c.status) << named;
    if (c.outcome == Help) {
      EXPECT_TRUE(outcome.standard_output.starts_with("Usage: grpview [--raw | --json]")) << named;
    } else if (c.outcome == Version) {
      EXPECT_EQ(outcome.standard_output, "grpview " + std::string(ProgramVersion) + line_end)
          << named;
    } else if (c.outcome == Table) {
      EXPECT_EQ(outcome.standard_output, "AB0.GRP: 0 entries" + line_end) << named;
    } else {
      EXPECT_EQ(outcome.standard_output, "") << named;
    }
    const std::string said = shown           ? ""
                             : c.status == 1 ? std::string(c.outcome)
                                             : "grpview: " + std::string(c.outcome) +
                                                   "; see 'grpview --help'" + line_end;
    EXPECT_EQ(outcome.standard_error, said) << named;
    // Help, the version and a refusal read no file: every call is on a standard stream.
    if (c.outcome != Table && (shown || c.status == 2)) {
      for (const FakeCall& call : outcome.call_log) {
        EXPECT_TRUE(call.target.starts_with("<std")) << named << ": " << call.target;
      }
    }
  }
}

TEST(RunGroupView, ReadsAFileToTheByteTooManyHoweverItsReadsAreCut) {
  // The largest group file and one byte more, handed over a byte a read as a slow pipe
  // may: the byte too many is still read, and named.
  std::string entries;
  for (int i = 0; i < 99; ++i) entries += ListEntryBytes("a", "b");
  FakePlatform fake;
  fake.standard_input = GroupFileBytes(99, entries) + "x";
  fake.read_limit = 1;
  const std::array<const char*, 1> arguments = {"-"};
  FakeOutcome outcome =
      RunToExit(fake, [&](FakePlatform& platform) { RunGroupView(platform, arguments); });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.standard_output, "");
  EXPECT_EQ(outcome.standard_error,
            "grpview: (standard input): byte 9011: bytes follow the last entry the header "
            "counts\n");
}

}  // namespace
}  // namespace asc2grp
