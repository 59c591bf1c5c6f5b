#include "platform/posix_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace asc2grp {
namespace {

class PosixPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "posix-platform-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "list.txt") << "abc";
    std::filesystem::create_directory(folder_ / "sub");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(std::string_view name) const { return folder_ / name; }

  std::filesystem::path folder_;
  PosixPlatform platform_;
};

TEST_F(PosixPlatformTest, OpeningForReadingReportsDosCodes) {
  struct Case {
    std::string name;
    ErrorCode error;
  };
  for (const Case& c : {Case{PathOf("list.txt"), 0},
                        {PathOf("missing.txt"), 2},
                        {PathOf("missing/list.txt"), 2},
                        {PathOf("list.txt/x"), 3},
                        {PathOf("sub"), 5},
                        {PathOf("list.txt") + std::string(1, '\0'), 2},
                        {std::string(5000, 'a'), 3}}) {
    OpenResult opened = platform_.OpenForReading(c.name);
    EXPECT_EQ(opened.error, c.error) << c.name;
    if (opened.error == 0) {
      EXPECT_EQ(platform_.Close(opened.file), 0);
    }
  }
}

TEST_F(PosixPlatformTest, CreatingEmptiesAnExistingFile) {
  OpenResult created = platform_.CreateTruncated(PathOf("list.txt"));
  ASSERT_EQ(created.error, 0);
  IoResult written = platform_.Write(created.file, std::string_view("xy"));
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.count, 2u);
  EXPECT_EQ(platform_.Close(created.file), 0);

  OpenResult opened = platform_.OpenForReading(PathOf("list.txt"));
  ASSERT_EQ(opened.error, 0);
  std::array<char, 16> into;
  IoResult read = platform_.Read(opened.file, into);
  EXPECT_EQ(std::string_view(into.data(), read.count), "xy");
  EXPECT_EQ(platform_.Read(opened.file, into).count, 0u) << "the end of the file";
  EXPECT_EQ(platform_.Close(opened.file), 0);
  EXPECT_EQ(platform_.Close(opened.file), 6) << "closed twice";

  EXPECT_EQ(platform_.CreateTruncated(PathOf("sub")).error, 5);
}

TEST_F(PosixPlatformTest, AFullDeviceIsADiskFullWrite) {
  OpenResult full = platform_.CreateTruncated("/dev/full");
  ASSERT_EQ(full.error, 0);
  IoResult written = platform_.Write(full.file, std::string_view("x"));
  EXPECT_EQ(written.error, 101);
  EXPECT_EQ(written.count, 0u);
  EXPECT_EQ(platform_.Close(full.file), 0);
}

}  // namespace
}  // namespace asc2grp
