#include "conversion/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake_platform.h"
#include "version.h"

namespace asc2grp {
namespace {

// The hosts whose rules a command line meets: POSIX's; Windows', where /? is help; DOS's,
// where it is too, whose console shows code page 437 itself and whose lines end in CR LF.
enum class Host { Posix, Windows, Dos };

// What a command line did, where it refused no argument: help, the version, or the dialogue
// of a list read as code page 437 or as UTF-8. Any other text is the refusal, as standard
// error names it between "asc2grp: " and "; see 'asc2grp --help'".
constexpr std::string_view Help = "(help)", Version = "(version)", Dialogue = "(dialogue)",
                           Utf8Dialogue = "(UTF-8 dialogue)";

struct ArgumentCase {
  Host host;
  std::vector<const char*> arguments;
  std::string_view outcome;
};

// A list of one line whose first column is é in UTF-8: code page 437's 0x82 read with
// --utf8, the two bytes as they are without.
constexpr std::string_view UnicodeList = "\xC3\xA9                   x\r\n";

FakeOutcome RunArguments(const ArgumentCase& c) {
  FakePlatform fake;
  if (c.host != Host::Posix) fake.name_rules = &WindowsFileNameRules;
  if (c.host == Host::Dos) {
    fake.line_end = "\r\n";
    fake.shown_encoding = TextEncoding::CodePage437;
  }
  fake.files["list.txt"] = std::string(UnicodeList);
  fake.standard_input = "list.txt\nab\n";
  return RunToExit(fake, [&c](FakePlatform& platform) {
    RunCommandLine(platform, std::span<const char* const>(c.arguments));
  });
}

// -- ends the options; help and the version take no argument after them, whatever it is,
// and --utf8 goes before them; /? is help where the host's commands have it so. A refused
// argument is named as grpview names one, in the same words.
TEST(RunCommandLine, ReadsTheArgumentsAsACommandDoes) {
  const Host posix = Host::Posix, windows = Host::Windows, dos = Host::Dos;
  for (const ArgumentCase& c : {
           ArgumentCase{posix, {}, Dialogue},
           {posix, {"--"}, Dialogue},
           {posix, {"--utf8"}, Utf8Dialogue},
           {posix, {"--utf8", "--"}, Utf8Dialogue},
           {posix, {"-h"}, Help},
           {posix, {"--help"}, Help},
           {posix, {"--utf8", "-h"}, Help},
           {posix, {"--utf8", "--help"}, Help},
           {posix, {"--version"}, Version},
           {posix, {"--utf8", "--version"}, Version},
           {posix, {"-h", "extra"}, "unexpected argument 'extra'"},
           {posix, {"--help", "--utf8"}, "unexpected argument '--utf8'"},
           {posix, {"--version", "extra"}, "unexpected argument 'extra'"},
           {posix, {"--version", "-h"}, "unexpected argument '-h'"},
           {posix, {"-h", "--"}, "unexpected argument '--'"},
           {posix, {"--help", "--bogus"}, "unexpected argument '--bogus'"},
           {posix, {"-h", "two\nlines"}, "unexpected argument 'two\\x0Alines'"},
           {posix, {"--utf8", "--utf8"}, "unexpected argument '--utf8'"},
           {posix, {"--utf8", "list.txt"}, "unknown argument 'list.txt'"},
           {posix, {"--bogus", "--help"}, "unknown option '--bogus'"},
           {posix, {"-"}, "unknown argument '-'"},
           // After --, an argument is no option, and the converter takes none.
           {posix, {"--", "--utf8"}, "unknown argument '--utf8'"},
           {posix, {"--", "-h"}, "unknown argument '-h'"},
           {posix, {"--", "--"}, "unknown argument '--'"},
           {posix, {"/?"}, "unknown argument '/?'"},
           // Code page 437's é, shown in UTF-8 as grpview shows such a name, and é in UTF-8
           // as it is.
           {posix, {"\x82"}, "unknown argument '\xC3\xA9'"},
           {posix, {"\xC3\xA9"}, "unknown argument '\xC3\xA9'"},
           {windows, {"/?"}, Help},
           {windows, {"--utf8", "/?"}, Help},
           {windows, {"/?", "extra"}, "unexpected argument 'extra'"},
           {windows, {"-h", "/?"}, "unexpected argument '/?'"},
           {windows, {"--", "/?"}, "unknown argument '/?'"},
           {windows, {"/?x"}, "unknown argument '/?x'"},
           {windows, {"/h"}, "unknown argument '/h'"},
           {windows, {"--"}, Dialogue},
           // DOS shows code page 437 itself: é is kept as its byte, ESC escaped as ever.
           {dos, {"/?"}, Help},
           {dos, {"/?", "\x82"}, "unexpected argument '\x82'"},
           {dos, {"\x90\x1B"}, "unknown argument '\x90\\x1B'"},
       }) {
    std::string named = "on host " + std::to_string(static_cast<int>(c.host)) + ":";
    for (const char* argument : c.arguments) named += std::string(" ") + argument;
    FakeOutcome outcome = RunArguments(c);
    ASSERT_TRUE(outcome.exited) << named;
    const std::string line_end = c.host == Host::Dos ? "\r\n" : "\n";
    const bool dialogue = c.outcome == Dialogue || c.outcome == Utf8Dialogue;
    if (c.outcome == Help) {
      EXPECT_EQ(outcome.status, 0) << named;
      EXPECT_TRUE(outcome.standard_output.starts_with("Usage: asc2grp [--utf8]" + line_end))
          << named;
      EXPECT_EQ(outcome.standard_error, "") << named;
    } else if (c.outcome == Version) {
      EXPECT_EQ(outcome.status, 0) << named;
      EXPECT_EQ(outcome.standard_output, "asc2grp " + std::string(ProgramVersion) + line_end)
          << named;
      EXPECT_EQ(outcome.standard_error, "") << named;
    } else if (dialogue) {
      EXPECT_EQ(outcome.status, 0) << named;
      EXPECT_TRUE(outcome.standard_output.starts_with("ASCII input file name: list.txt\r\n"))
          << named;
      ASSERT_TRUE(outcome.files.contains("AB0.GRP")) << named;
      // Read as UTF-8, é is one byte of code page 437; read as code page 437, two.
      EXPECT_EQ(outcome.files["AB0.GRP"].substr(2, 2),
                c.outcome == Utf8Dialogue ? "\x82 " : "\xC3\xA9")
          << named;
    } else {
      EXPECT_EQ(outcome.status, 2) << named;
      EXPECT_EQ(outcome.standard_output, "") << named;
      EXPECT_EQ(outcome.standard_error,
                "asc2grp: " + std::string(c.outcome) + "; see 'asc2grp --help'" + line_end)
          << named;
    }
    // Help, the version and a refusal touch no file: every call is on a standard stream.
    if (!dialogue) {
      EXPECT_EQ(outcome.files.size(), 1u) << named;
      for (const FakeCall& call : outcome.call_log) {
        EXPECT_TRUE(call.target.starts_with("<std")) << named << ": " << call.target;
      }
    }
  }
}

}  // namespace
}  // namespace asc2grp
