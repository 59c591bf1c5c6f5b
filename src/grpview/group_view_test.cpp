#include "grpview/group_view.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "groupfile/group_file_bytes.h"

namespace asc2grp {
namespace {

using namespace std::string_literals;

// An entry as the converter writes it, from its first and third column.
std::string Entry(std::string_view column1, std::string_view column3) {
  return ListEntryBytes(column1, column3);
}

// `count` goes into the header and need not agree with `entries`, which is how the tests make
// files with entries missing or left over.
std::string GroupFile(std::size_t count, const std::string& entries) {
  return GroupFileBytes(count, entries);
}

// The string converts to a span of its full size, so NULs inside it do not shorten the file.
GroupFileCheck Check(const std::string& file) { return CheckGroupFile(file); }

TEST(CheckGroupFile, AcceptsWhatTheConverterWrites) {
  // No entry, one, a few, and the most a header may count.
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
  // Text where the second entry's column 1 ends, as a cut entry shows it before its end.
  std::string cut_after_a_wrong_byte = GroupFile(2, two).substr(0, 2 + 91 + 40);
  // Byte 113 is now wrong and the file ends at byte 133: of the two faults the earlier one must be
  // named.
  cut_after_a_wrong_byte[2 + 91 + 20] = 'x';
  // With its 99 entries this is the largest group file, 9011 bytes; the last case below puts one
  // byte after it.
  std::string longest = GroupFile(99, "");
  for (int i = 0; i < 99; ++i) longest += Entry("name", "street");
  struct Case {
    const char* what;
    std::string file;
    std::size_t offset;
    std::string_view fault;
  };
  // The s suffix keeps the NULs of a literal: with it a lone NUL is a string of one byte, without
  // it the string would be empty and the padded case would have no extra byte.
  const Case cases[] = {
      {"empty", "", 0, "the file ends before its 2-byte header"},
      {"one byte", "\x01", 1, "the file ends before its 2-byte header"},
      {"one byte above 99", "\x64", 0, "the header counts more than 99 entries"},
      {"count above 99", GroupFile(100, ""), 0, "the header counts more than 99 entries"},
      {"count in the high byte", "\x01\x01"s, 1, "the header counts more than 99 entries"},
      {"both bytes wrong", "\xff\xff"s, 0, "the header counts more than 99 entries"},
      {"truncated", GroupFile(2, two).substr(0, 2 + 91 + 40), 2 + 91 + 40,
       "the file ends inside an entry the header counts"},
      {"truncated after a wrong byte", cut_after_a_wrong_byte, 2 + 91 + 20,
       "expected the NUL after column 1"},
      {"entries missing", GroupFile(3, two), 2 + 2 * 91,
       "the file ends inside an entry the header counts"},
      {"padded", GroupFile(2, two) + "\0"s, 2 + 2 * 91,
       "bytes follow the last entry the header counts"},
      {"count too small", GroupFile(1, two), 2 + 91,
       "bytes follow the last entry the header counts"},
      {"longer than any group file", longest + "\0"s, 2 + 99 * 91,
       "bytes follow the last entry the header counts"},
  };
  for (const Case& c : cases) {
    GroupFileCheck check = Check(c.file);
    EXPECT_FALSE(check.valid) << c.what;
    EXPECT_EQ(check.offset, c.offset) << c.what;
    // Several cases share a wording and differ in the place, or the other way round, so both are
    // compared.
    EXPECT_EQ(check.fault.View(), c.fault) << c.what;
  }
}

TEST(CheckGroupFile, ChecksEveryFixedByteOfEveryEntry) {
  struct Case {
    std::size_t offset;
    std::string_view fault;
  };
  // The offsets are plain numbers and not the format's constants, so a constant that moved would
  // fail here.
  const Case cases[] = {
      {20, "expected the NUL after column 1"},
      {48, "expected the NUL after column 2"},
      {76, "expected the NUL after column 3"},
      {85, "expected the NUL after column 4"},
      {86, "expected the mark J"},
      {87, "expected a NUL after the mark"},
      {88, "expected a NUL after the mark"},
      {89, "expected a NUL after the mark"},
      {90, "expected a NUL after the mark"},
  };
  const std::string file = GroupFile(2, Entry("a", "b") + Entry("c", "d"));
  for (const Case& c : cases) {
    for (char wrong : {' ', 'x', '\x01', '\xff'}) {
      std::string bad = file;
      bad[2 + 91 + c.offset] = wrong;
      // A replacement equal to the right byte would damage nothing, and the check would rightly
      // pass.
      if (bad == file) continue;
      GroupFileCheck check = Check(bad);
      EXPECT_FALSE(check.valid) << c.offset;
      EXPECT_EQ(check.offset, 2 + 91 + c.offset) << c.offset;
      EXPECT_EQ(check.fault.View(), c.fault) << c.offset;
      // The same byte is named when the file ends right after it.
      check = Check(bad.substr(0, 2 + 91 + c.offset + 1));
      EXPECT_EQ(check.offset, 2 + 91 + c.offset) << c.offset << ", cut";
      EXPECT_EQ(check.fault.View(), c.fault) << c.offset << ", cut";
      // A file that ends right before it ends there, whatever its reused buffer still
      // holds behind it from a longer file.
      check = CheckGroupFile(std::span<const char>(bad).first(2 + 91 + c.offset));
      EXPECT_EQ(check.offset, 2 + 91 + c.offset) << c.offset << ", cut before";
      // The offset is the same as for the wrong byte, since the file now ends just where that byte
      // stood; only the wording tells the two faults apart.
      EXPECT_EQ(check.fault.View(), "the file ends inside an entry the header counts")
          << c.offset << ", cut before";
    }
  }
}

TEST(FitsAList, RefusesWhatTheConverterWouldNotMakeFromTheLine) {
  // Written by the converter from a list: every one comes back from its line.
  std::string fitting = Entry("a", "b") + Entry("", "") + Entry("a\tb", "z\x01y") +
                        Entry("a\0b"s, "\x7f\"\\") + Entry("\xff\x81", "a\nb");
  GroupFileCheck check = FitsAList(GroupFile(5, fitting), 5);
  EXPECT_TRUE(check.valid) << check.offset;
  struct Case {
    const char* what;
    std::size_t at;          // in the entry
    std::string_view bytes;  // put there
  };
  const std::string nuls(27, '\0');
  const Case cases[] = {
      {"text in column 2", 21, "x"},
      {"NULs in column 2", 21, nuls},
      {"a TAB in column 4", 80, "\t"},
      {"a CR in column 2", 30, "\r"},
      {"a Ctrl-Z in column 4", 77, "\x1a"},
      {"NUL padding in column 1", 1, std::string_view(nuls).substr(0, 3)},
      {"a TAB padding column 3", 60, "\t"},
      {"a leading blank", 0, " "},
      {"a CR in column 1", 5, "\r"},
      {"a CR in column 3 between letters", 49 + 1, "\r"},
      {"a Ctrl-Z in column 3", 49 + 3, "\x1a"},
  };
  for (const Case& c : cases) {
    std::string bad = Entry("abc", "bcd");
    bad.replace(c.at, c.bytes.size(), c.bytes);
    // The entry stands second: the first fits, and the byte is named in the file.
    check = FitsAList(GroupFile(2, Entry("a", "b") + bad), 2);
    EXPECT_FALSE(check.valid) << c.what;
    EXPECT_EQ(check.offset, 2 + 91 + c.at) << c.what;
    EXPECT_EQ(check.fault.View(), "entry 2 cannot be written as a line of a list") << c.what;
  }
  // A CR between letters ends the line where it stands, before whatever else is wrong
  // behind it: that is the byte named.
  std::string cut = Entry("a\rb", "bcd");
  cut[21] = 'x';
  check = FitsAList(GroupFile(2, Entry("a", "b") + cut), 2);
  EXPECT_FALSE(check.valid);
  EXPECT_EQ(check.offset, 2 + 91 + 1);
}

}  // namespace
}  // namespace asc2grp
