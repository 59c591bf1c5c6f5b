#include "conversion/ascii_input_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "conversion/fatal_stops.h"
#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

using namespace std::string_literals;

// Reads the whole list the way the group loop does, one "Column1|Column3" a line.
std::vector<std::string> ReadAllLines(FakePlatform& fake) {
  InputBuffer typed;
  Console console = StartConsole(fake, typed, StopOnConsoleFailure);
  AsciiInputReader list = StartAsciiInputReader(console, typed);
  std::vector<std::string> lines;
  while (!AtEndOfInput(list)) {
    GroupEntry entry;
    entry.Column2.Append("stale");
    entry.Column4.Append("stale");
    ReadEntryLine(list, entry);
    EXPECT_TRUE(entry.Column2.Empty() && entry.Column4.Empty());
    lines.push_back(std::string(entry.Column1.View()) + "|" + std::string(entry.Column3.View()));
  }
  return lines;
}

TEST(ReadEntryLine, CutsEachLineIntoItsColumns) {
  const std::string sixty = "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrstuvwxyz0123456789012";
  struct Case {
    std::string list;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"12345678901234567890\r\n", {"12345678901234567890|"}},
      {"0123456789\r\nnext\r\n", {"0123456789|", "next|"}},
      {sixty + "\r\n", {"ABCDEFGHIJKLMNOPQRST|abcdefghijklmnopqrstuvwxyz0"}},
      {"\r\n\r\n", {"|", "|"}},
      {"first\r\nlast without line end", {"first|", "last without line en|d"}},
      {"text\x1a more\r\n", {"text|"}},
      {"\x1a"
       "after",
       {}},
      {"a\r\nb\x1a", {"a|", "b|"}},
      {sixty + "\x1a" + "behind\r\n", {"ABCDEFGHIJKLMNOPQRST|abcdefghijklmnopqrstuvwxyz0"}},
      {"line one\nline two\nline three\nline four\nline five\n",
       {"line one\nline two\nli|ne three\nline four\nline fiv"}},
      {"a\r\n\nb\r\n", {"a|", "\nb|"}},
      {"a\rb\r", {"a|", "b|"}},
      {"\t tab\0 \x01\xff\r\n"s, {"\t tab\0 \x01\xff|"s}},
  };
  for (std::size_t read_limit : {std::size_t{1}, std::size_t{3}, InputBlockSize}) {
    for (const Case& c : cases) {
      FakePlatform fake;
      fake.standard_input = c.list;
      fake.read_limit = read_limit;
      EXPECT_EQ(ReadAllLines(fake), c.lines) << c.list << " read " << read_limit << " at a time";
    }
  }
}

TEST(ReadEntryLine, SkipsALineLongerThanTheBuffer) {
  FakePlatform fake;
  fake.standard_input = std::string(20, 'a') + std::string(27, 'b') +
                        std::string(3 * InputBlockSize, 'c') + "\r\nnext\r\n";
  EXPECT_EQ(ReadAllLines(fake),
            (std::vector<std::string>{std::string(20, 'a') + "|" + std::string(27, 'b'), "next|"}));
}

TEST(ReadEntryLine, AFailedReadIsARuntimeStop) {
  FakePlatform fake;
  fake.standard_input = "first\r\nsecond\r\n";
  fake.read_limit = 7;
  fake.FailOn(FakeOperation::Read, "<stdin>", 2, EIO);  // the second block
  FakeOutcome outcome =
      RunToExit(fake, [](FakePlatform& platform) { (void)ReadAllLines(platform); });
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 161);
  EXPECT_EQ(outcome.standard_error, "Runtime error 161 at 0001:0001.\r\n");
}

}  // namespace
}  // namespace asc2grp
