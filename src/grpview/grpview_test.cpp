#include "grpview/grpview.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "groupfile/group_file_bytes.h"
#include "platform/fake_platform.h"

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
