#include "grpview/group_view.h"

#include <gtest/gtest.h>

#include <string>

namespace asc2grp {
namespace {

using namespace std::string_literals;

// An entry as the converter writes it, from its first and third column.
std::string Entry(std::string_view column1, std::string_view column3) {
  return std::string(column1) + std::string(20 - column1.size(), ' ') + '\0' +
         std::string(27, ' ') + '\0' + std::string(column3) +
         std::string(27 - column3.size(), ' ') + '\0' + std::string(8, ' ') + '\0' + "J\0\0\0\0"s;
}

std::string GroupFile(std::size_t count, const std::string& entries) {
  return std::string{static_cast<char>(count), '\0'} + entries;
}

GroupFileCheck Check(const std::string& file) { return CheckGroupFile(file, file.size()); }

TEST(CheckGroupFile, AcceptsWhatTheConverterWrites) {
  for (std::size_t count : {0u, 1u, 3u, 99u}) {
    std::string entries;
    for (std::size_t i = 0; i < count; ++i) entries += Entry("name", "street");
    GroupFileCheck check = Check(GroupFile(count, entries));
    EXPECT_TRUE(check.valid) << count << ": " << check.fault.View();
    EXPECT_EQ(check.count, count);
  }
}

TEST(CheckGroupFile, NamesTheFirstFaultAndWhereItIs) {
  const std::string two = Entry("a", "b") + Entry("c", "d");
  std::string bad_nul = GroupFile(2, two);
  bad_nul[2 + 91 + 48] = 'x';
  std::string bad_mark = GroupFile(2, two);
  bad_mark[2 + 86] = 'K';
  std::string bad_tail = GroupFile(2, two);
  bad_tail[2 + 91 + 90] = '\x01';
  struct Case {
    const char* what;
    std::string file;
    std::size_t offset;
    std::string_view fault;
  };
  const Case cases[] = {
      {"empty", "", 0, "the file ends before its 2-byte header"},
      {"one byte", "\x01", 1, "the file ends before its 2-byte header"},
      {"count above 99", GroupFile(100, ""), 0, "the header counts more than 99 entries"},
      {"count in the high byte", "\x01\x01"s, 0, "the header counts more than 99 entries"},
      {"truncated", GroupFile(2, two).substr(0, 2 + 91 + 40), 2 + 91 + 40,
       "the file ends inside an entry the header counts"},
      {"entries missing", GroupFile(3, two), 2 + 2 * 91,
       "the file ends inside an entry the header counts"},
      {"padded", GroupFile(2, two) + "\0"s, 2 + 2 * 91,
       "bytes follow the last entry the header counts"},
      {"count too small", GroupFile(1, two), 2 + 91,
       "bytes follow the last entry the header counts"},
      {"column NUL", bad_nul, 2 + 91 + 48, "expected the NUL after column 2"},
      {"mark", bad_mark, 2 + 86, "expected the mark J"},
      {"trailer", bad_tail, 2 + 91 + 90, "expected a NUL after the mark"},
  };
  for (const Case& c : cases) {
    GroupFileCheck check = Check(c.file);
    EXPECT_FALSE(check.valid) << c.what;
    EXPECT_EQ(check.offset, c.offset) << c.what;
    EXPECT_EQ(check.fault.View(), c.fault) << c.what;
  }
}

TEST(CheckGroupFile, CountsTheBytesItWasNotGiven) {
  // A long file is read only as far as a group file can reach; its size tells the rest.
  std::string file = GroupFile(1, Entry("a", "b"));
  GroupFileCheck check = CheckGroupFile(file, 1 << 20);
  EXPECT_FALSE(check.valid);
  EXPECT_EQ(check.offset, 2 + 91u);
}

TEST(FitsAList, RefusesWhatALineCannotCarry) {
  BoundedText<120> fault;
  EXPECT_TRUE(FitsAList(GroupFile(2, Entry("a", "b") + Entry("", "")), 2, fault));
  std::string second_column = GroupFile(1, Entry("a", "b"));
  second_column[2 + 21] = 'x';
  std::string leading_blank = GroupFile(1, Entry(" a", "b"));
  std::string line_end = GroupFile(1, Entry("a\rb", "c"));
  for (const std::string& file : {second_column, leading_blank, line_end}) {
    EXPECT_FALSE(FitsAList(file, 1, fault));
    EXPECT_EQ(fault.View(), "entry 1 cannot be written as a line of a list");
  }
}

}  // namespace
}  // namespace asc2grp
