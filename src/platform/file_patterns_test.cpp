#include "platform/file_patterns.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/fake_platform.h"
#include "platform/file_name_rules.h"

namespace asc2grp {
namespace {

TEST(MatchesFilePattern, MatchesAsTheHostsThatLeavePatternsToTheProgramDo) {
  struct Case {
    std::string_view name, pattern;
    bool matches;
  };
  // The longest name a file has, and one byte more, which no file's is.
  const std::string longest(255, 'a'), too_long(256, 'a');
  for (Case c : {
           Case{"AB0.GRP", "*.GRP", true},
           {"ab0.grp", "AB?.GRP", true},  // letters of either case alike
           {"AB10.GRP", "AB?.GRP", false},
           {"AB.GRP", "AB?.GRP", false},  // ? is one character, never none
           {"AB10.GRP", "AB*.GRP", true},
           {"AB.GRP", "AB*.GRP", true},
           {"list.txt", "*.GRP", false},
           {"x.GRP.bak", "*.GRP", false},
           {"a.b.GRP", "*.GRP", true},
           {"\xC3\xA9X1.GRP", "?X1.GRP", true},  // ? takes a whole UTF-8 character
           {"\xC3\xA9X1.GRP", "??X1.GRP", false},
           {"\xC3\xA9\xC3\xA9.GRP", "?\xC3\xA9.GRP", true},  // and no more than one
           {"README", "*.*", true},  // a name without a dot is read as ending in one
           {"README", "*.", true},
           {"README.md", "*.", false},
           {longest, "*.", true},
           {too_long, "*.", false},
           {"README", "READ*E", true},
           {"aXbXc", "*X*X*", true},
           {"aXb", "*X*X*", false},
           {"abc", "*", true},
           {"abc", "a*c*", true},
           {"abc", "*b", false},
           {".", "*", false},  // the folder itself and the one above it are no files
           {"..", "*.*", false},
           {"..", "..", false},
       }) {
    EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
}

// The names a pattern hands on, and what the look found.
struct Found {
  FileMatches matches;
  std::vector<std::string> names;
};

Found Match(FakePlatform& platform, std::string_view pattern, std::size_t until = 100) {
  Found found;
  found.matches = ForEachFileMatching(platform, pattern, [&](std::string_view name) {
    found.names.emplace_back(name);
    return found.names.size() < until;
  });
  return found;
}

TEST(ForEachFileMatching, HandsOnTheFilesAPatternMatchesInTheHostsOrder) {
  FakePlatform platform;
  platform.name_rules = &WindowsFileNameRules;
  for (const char* name :
       {"AB0.GRP", "AB1.GRP", "AB10.GRP", "list.txt", "sub\\AB5.GRP", "sub\\deeper\\AB7.GRP"}) {
    platform.files[name] = "";
  }
  platform.folders = {"sub", "X.GRP", "sub\\deeper"};

  Found all = Match(platform, "*.GRP");  // the folder X.GRP is passed over
  EXPECT_EQ(all.names, (std::vector<std::string>{"AB0.GRP", "AB1.GRP", "AB10.GRP"}));
  EXPECT_TRUE(all.matches.is_pattern);
  EXPECT_EQ(all.matches.count, 3u);
  EXPECT_EQ(all.matches.host_error, 0u);

  // The folder part stays as it was given, before each name.
  EXPECT_EQ(Match(platform, "sub\\AB?.GRP").names, std::vector<std::string>{"sub\\AB5.GRP"});
  EXPECT_EQ(Match(platform, "sub\\deeper\\AB?.GRP").names,
            std::vector<std::string>{"sub\\deeper\\AB7.GRP"});
  // Only the last part is a pattern.
  EXPECT_EQ(Match(platform, "s?b\\AB5.GRP").matches.is_pattern, false);
  EXPECT_EQ(Match(platform, "AB0.GRP").matches.is_pattern, false);

  // The look ends where the caller says.
  Found first = Match(platform, "AB*", 1);
  EXPECT_EQ(first.names, std::vector<std::string>{"AB0.GRP"});
  EXPECT_EQ(first.matches.count, 1u);
}

TEST(ForEachFileMatching, TellsWhyNoneWasHandedOn) {
  FakePlatform platform;
  platform.name_rules = &WindowsFileNameRules;
  platform.files["AB0.GRP"] = "";
  platform.folders = {"sub"};

  FileMatches none = Match(platform, "*.XYZ").matches;
  EXPECT_TRUE(none.is_pattern);
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(none.host_error, WindowsFileNameRules.no_such_file);
  // Only folders match: no file does.
  EXPECT_EQ(Match(platform, "su*").matches.host_error, WindowsFileNameRules.no_such_file);
  // A folder that is not there is the host's own answer.
  EXPECT_EQ(Match(platform, "nosuch\\*.GRP").matches.host_error, static_cast<HostError>(ENOENT));
}

TEST(ForEachFileMatching, LeavesPatternsAloneWhereTheShellMatchesThem) {
  FakePlatform platform;  // POSIX's rules
  platform.files["AB0.GRP"] = "";
  Found found = Match(platform, "*.GRP");
  EXPECT_FALSE(found.matches.is_pattern);
  EXPECT_TRUE(found.names.empty());
}

}  // namespace
}  // namespace asc2grp
