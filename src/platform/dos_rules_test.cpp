#include "platform/dos_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace asc2grp {
namespace {

// The arguments of a command tail whose text is `text`, with DOS's length byte and CR.
std::vector<std::string> ArgumentsOf(const std::string& text, int length = -1) {
  std::array<unsigned char, 128> tail{};
  tail[0] = static_cast<unsigned char>(length < 0 ? static_cast<int>(text.size()) : length);
  std::copy(text.begin(), text.end(), tail.begin() + 1);
  // A tail of all 127 characters fills the field: no CR is left room after it.
  if (1 + text.size() < tail.size()) tail[1 + text.size()] = '\r';
  std::array<char, CommandTailTextRoom> room;
  std::array<const char*, MostArguments> arguments;
  std::size_t count = SplitCommandTail(tail.data(), room, arguments);
  return {arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(SplitCommandTail, SplitsAtBlanksAndTabsAndKeepsEachArgumentAsTyped) {
  struct Case {
    std::string tail;
    std::vector<std::string> arguments;
  };
  for (const Case& c : {Case{"", {}},
                        {" ", {}},
                        {" --help", {"--help"}},
                        {" /?", {"/?"}},
                        {"/?", {"/?"}},
                        {"  AB*.GRP\t--json  ", {"AB*.GRP", "--json"}},
                        {" /?x -- /?", {"/?x", "--", "/?"}},
                        {" \x82t\xff\x1b", {"\x82t\xff\x1b"}}}) {
    EXPECT_EQ(ArgumentsOf(c.tail), c.arguments) << c.tail;
  }
}

TEST(SplitCommandTail, StopsAtTheCrOrTheLengthWhicheverComesFirst) {
  EXPECT_EQ(ArgumentsOf(" one two", 4), std::vector<std::string>{"one"});
  // A length past the CR: the CR ends the tail.
  EXPECT_EQ(ArgumentsOf(" one", 100), std::vector<std::string>{"one"});
}

TEST(SplitCommandTail, TakesAWholeTailWithoutOverflowing) {
  // One argument of all 127 characters, with no blank before it, and its NUL.
  const std::string whole(127, 'w');
  EXPECT_EQ(ArgumentsOf(whole), std::vector<std::string>{whole});
  std::string tail;
  while (tail.size() + 3 <= 127) tail += " /?";
  std::vector<std::string> arguments = ArgumentsOf(tail);
  EXPECT_EQ(arguments.size(), tail.size() / 3);
  for (const std::string& argument : arguments) EXPECT_EQ(argument, "/?");
  // One-character arguments, as many as the tail holds, fill the pointers without more;
  // the first with no blank before it.
  std::string letters = "x";
  while (letters.size() + 2 <= 127) letters += " x";
  EXPECT_EQ(ArgumentsOf(letters).size(), 64u);
}

TEST(IdentityOfCanonicalName, OneNameOneIdentityAndAnotherNameAnother) {
  const FileIdentity first = IdentityOfCanonicalName("C:\\LISTS\\AB1.GRP");
  EXPECT_TRUE(first.known);
  EXPECT_TRUE(IsSameFile(first, IdentityOfCanonicalName("C:\\LISTS\\AB1.GRP")));
  for (const char* other : {"C:\\LISTS\\AB2.GRP", "D:\\LISTS\\AB1.GRP", "C:\\LISTS\\AB1.GR",
                            "C:\\LISTS\\AB10.GRP", "C:\\LISTS\\BA1.GRP"}) {
    EXPECT_FALSE(IsSameFile(first, IdentityOfCanonicalName(other))) << other;
  }
}

}  // namespace
}  // namespace asc2grp
