/*
 * Checks the group writer byte for byte against files kept in memory by a fake platform. Expected
 * contents are spelled out with EntryBytes, which shares no code with the layout under test. The
 * tests go from the header alone, through the layout of one entry, to whole groups that are
 * gathered and flushed, with writes that fail or stop short. Groups are built both from ready
 * entries and straight from lines of a list.
 */
#include "groupfile/group_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>

#include "groupfile/group_file_bytes.h"
#include "platform/fake_platform.h"
#include "text/text_helpers.h"

namespace asc2grp {
namespace {

using namespace std::string_literals;

// Column 3 comes second because a list fills columns 1 and 3; the other two are blank unless a
// test asks for them. Text longer than its column is cut here, before the writer sees it.
GroupEntry MakeEntry(std::string_view column1, std::string_view column3,
                     std::string_view column2 = "", std::string_view column4 = "") {
  return GroupEntry{.Column1 = BoundedText<20>(column1),
                    .Column2 = BoundedText<27>(column2),
                    .Column3 = BoundedText<27>(column3),
                    .Column4 = BoundedText<8>(column4)};
}

const std::string Blanks8(8, ' ');
const std::string Blanks27(27, ' ');

TEST(WriteGroupHeader, StartsTheFileWithTheCountLowByteFirst) {
  struct Case {
    std::uint16_t count;
    std::string bytes;
  };
  // 99 is 63 hex, the highest count taken. The high byte is 0 for each count the writer accepts,
  // so what the test pins down is that it comes second.
  for (const Case& c : {Case{99, "\x63\x00"s}, {1, "\x01\x00"s}, {0, "\x00\x00"s}}) {
    FakePlatform fake;
    GroupFileWriter writer;
    ASSERT_TRUE(WriteGroupHeader(writer, fake.CreateNewFile("AB0.GRP").file, c.count));
    EXPECT_EQ(fake.files["AB0.GRP"], "") << "the header waits for the entries";
    IoResult written = FlushGroupFile(fake, writer);
    EXPECT_EQ(written.error, 0);
    EXPECT_EQ(fake.files["AB0.GRP"], c.bytes);
  }
}

TEST(WriteGroupHeader, RefusesACountAboveTheCapacity) {
  // 100 is the first count refused. 256 has a low byte of 0, so a test of the low byte alone would
  // let it through; 65535 is the largest the type holds.
  for (std::uint16_t count : {std::uint16_t{100}, std::uint16_t{256}, std::uint16_t{65535}}) {
    FakePlatform fake;
    GroupFileWriter writer;
    EXPECT_FALSE(WriteGroupHeader(writer, fake.CreateNewFile("AB0.GRP").file, count)) << count;
    // A refused header leaves the new writer with nothing pending, so the flush returns before it
    // reaches the platform and the file stays empty.
    EXPECT_EQ(FlushGroupFile(fake, writer).count, 0u) << count;
    EXPECT_EQ(fake.files["AB0.GRP"], "") << count;
  }
}

TEST(LayOutGroupEntry, TrimsPadsAndTerminatesEveryColumn) {
  struct Case {
    GroupEntry entry;
    std::string bytes;
  };
  // Tabs, CR, LF and the control character 1F are trimmed at the ends like blanks, while a tab or
  // a NUL inside a column stays. Columns of exactly 20 and 27 characters run right up to their
  // NUL, and a column 3 of nothing but blanks comes out as 27 blanks.
  const Case cases[] = {
      {MakeEntry("Anders, Birgit", "Harbour Road 12"),
       EntryBytes("Anders, Birgit      ", Blanks27, "Harbour Road 12            ", Blanks8)},
      {MakeEntry("  Smith", "x"),
       EntryBytes("Smith               ", Blanks27, "x                          ", Blanks8)},
      {MakeEntry("\tTab\tinside\t", "\r\n end \x1f"),
       EntryBytes("Tab\tinside          ", Blanks27, "end                        ", Blanks8)},
      {MakeEntry("12345678901234567890", "123456789012345678901234567"),
       EntryBytes("12345678901234567890", Blanks27, "123456789012345678901234567", Blanks8)},
      {MakeEntry("a\0b"s, "\x82\x83\xff"),
       EntryBytes("a\0b                 "s, Blanks27, "\x82\x83\xff                        ",
                  Blanks8)},
      {MakeEntry("name", "   ", "second", "fourth"),
       EntryBytes("name                ", "second                     ", Blanks27, "fourth  ")},
  };
  for (const Case& c : cases) {
    std::array<char, GroupEntrySize> out;
    // No expected entry holds a question mark, so a byte the layout failed to set would show up in
    // the comparison.
    out.fill('?');
    LayOutGroupEntry(c.entry, out);
    EXPECT_EQ(std::string(out.data(), out.size()), c.bytes) << c.entry.Column1.View();
  }
}

TEST(IsWritableEntry, NeedsColumn1AndColumn3BeforeTrimming) {
  EXPECT_TRUE(IsWritableEntry(MakeEntry("a", "b")));
  // A single blank is enough to make a column count as filled, although it is laid out as an empty
  // field.
  EXPECT_TRUE(IsWritableEntry(MakeEntry(" ", " ")));
  EXPECT_FALSE(IsWritableEntry(MakeEntry("", "b", "c", "d")));
  EXPECT_FALSE(IsWritableEntry(MakeEntry("a", "", "c", "d")));
  EXPECT_FALSE(IsWritableEntry(MakeEntry("", "")));
}

// The writer lays the columns over a blank entry for speed; the named helpers are the
// reference it must agree with: each column PadBlanks(TrimBlanks(column), width) and a NUL,
// then the mark and four NULs.
TEST(LayOutGroupEntry, AgreesWithTrimmingAndPaddingEachColumn) {
  const std::string_view columns[] = {
      "",
      " ",
      "a",
      "  two blanks first",
      "\t tab and blank \t",
      "\x01\x1f controls \x7f\x01",
      "in\tside  blanks",
      std::string_view("nul\0inside\0", 12),
      "\x82\x90 code page 437 \xff",
      "12345678901234567890123456789",  // longer than every column: cut first
      "                           x",
  };
  // Each text stands in column 1 beside each text in the other three, 121 entries in all, so a
  // copy that ran past its field would spoil a neighbour.
  for (std::string_view first : columns) {
    for (std::string_view other : columns) {
      GroupEntry entry = MakeEntry(first, other, other, other);
      // Taken from the entry and not from `first` and `other`, since the entry has already cut
      // them to its widths.
      const std::string expected =
          EntryBytes(PadBlanks(TrimBlanks(entry.Column1), Column1Width).View(),
                     PadBlanks(TrimBlanks(entry.Column2), Column2Width).View(),
                     PadBlanks(TrimBlanks(entry.Column3), Column3Width).View(),
                     PadBlanks(TrimBlanks(entry.Column4), Column4Width).View());
      std::array<char, GroupEntrySize> laid;
      LayOutGroupEntry(entry, laid);
      EXPECT_EQ(std::string(laid.data(), laid.size()), expected)
          << testing::PrintToString(first) << " / " << testing::PrintToString(other);
    }
  }
}

TEST(GroupFileWriter, WritesTheHeaderAndAGroupsEntriesInOneWriteAndSkipsTheUnwritable) {
  FakePlatform fake;
  GroupFileWriter writer;
  ASSERT_TRUE(WriteGroupHeader(writer, fake.CreateNewFile("AB0.GRP").file, 99));
  WriteGroupEntry(writer, MakeEntry("first", "1"));
  WriteGroupEntry(writer, MakeEntry("", "no column 1"));
  WriteGroupEntry(writer, MakeEntry("no column 3", ""));
  WriteGroupEntry(writer, MakeEntry("second", "2"));
  // The two writable entries above and these 97 make 99, which matches the header and fills the
  // buffer to its last byte. One more would make NextEntryPlace abort; the two unwritable ones
  // took no room.
  for (int i = 0; i < 97; ++i) WriteGroupEntry(writer, MakeEntry("more", "m"));
  std::size_t calls_before = fake.call_log.size();
  IoResult written = FlushGroupFile(fake, writer);
  EXPECT_EQ(written.error, 0);
  // 2 + 99 * 91 = 9011 bytes.
  EXPECT_EQ(written.count, GroupFileSize(99));
  // The log grows by one call for the whole group, which shows that header and entries go out
  // together.
  EXPECT_EQ(fake.call_log.size(), calls_before + 1);
  const std::string& file = fake.files["AB0.GRP"];
  ASSERT_EQ(file.size(), GroupFileSize(99));
  EXPECT_EQ(
      file.substr(0, GroupFileSize(2)),
      "\x63\x00"s +
          EntryBytes("first               ", Blanks27, "1                          ", Blanks8) +
          EntryBytes("second              ", Blanks27, "2                          ", Blanks8));
}

TEST(FlushGroupFile, AFailedWriteReportsItsCodeAndKeepsTheStoredBytes) {
  const std::string whole =
      "\x02\x00"s +
      EntryBytes("first               ", Blanks27, "1                          ", Blanks8) +
      EntryBytes("second              ", Blanks27, "2                          ", Blanks8);
  struct Case {
    int error_number;  // 0 for a write that stores only part of its bytes
    ErrorCode code;
    std::size_t stored;
  };
  // The short writes stop after 1 byte, inside the header, and after 101 bytes, which is 8 bytes
  // into the second entry (2 + 91 = 93). A short write and a full disk give the same code, 101,
  // while an input/output error gives 160.
  for (Case c : {Case{0, 101, 1}, {0, 101, GroupEntrySize + 10}, {ENOSPC, 101, 0}, {EIO, 160, 0}}) {
    FakePlatform fake;
    if (c.error_number == 0) {
      fake.ShortWriteOn("AB0.GRP", 1, c.stored);
    } else {
      fake.FailOn(FakeOperation::Write, "AB0.GRP", 1, c.error_number);
    }
    GroupFileWriter writer;
    ASSERT_TRUE(WriteGroupHeader(writer, fake.CreateNewFile("AB0.GRP").file, 2));
    WriteGroupEntry(writer, MakeEntry("first", "1"));
    WriteGroupEntry(writer, MakeEntry("second", "2"));
    IoResult written = FlushGroupFile(fake, writer);
    EXPECT_EQ(written.error, c.code) << c.error_number;
    EXPECT_EQ(written.count, c.stored) << c.error_number;
    // What was stored before the failure is an exact start of the whole file; the writer neither
    // takes it back nor tries the rest again.
    EXPECT_EQ(fake.files["AB0.GRP"], whole.substr(0, c.stored));
  }
}

TEST(WriteLineEntry, LaysOutTheLinesColumnsAndTheHeaderCountsOnlyTheWritable) {
  struct Case {
    std::string_view line;
    bool writable;
  };
  // Columns of every length the copy handles its own way: 1 to 3, 4 to 7, 8 to 15, 16 on.
  const Case cases[] = {
      {"Andersen, Anna      Harbour Road 12            123456789012", true},
      {"short", false},
      {"exactly twenty chars", false},
      {"  a\tb \x01             x", true},
      {"12345678901234567890abcdefghijklmnopqrstuvwxyz0 and the rest", true},
      {"", false},
      {"abcde               vwxyz  ", true},
      // Plain columns that start with blanks are trimmed all the same.
      {"   x                 y y", true},
      {"No                  z", true},
  };
  // Laid out with the trimming, and as plain where the columns are, the same bytes.
  for (bool plain_where_so : {false, true}) {
    FakePlatform fake;
    GroupFileWriter writer;
    StartGroupFile(writer, fake.CreateNewFile("AB0.GRP").file);
    for (const Case& c : cases) {
      // Only the first 47 characters decide, as the rest of a line never reaches a column. In the
      // first round `plain` is false throughout, so both rounds must give the same file.
      const bool plain = plain_where_so && IsPlainAscii(c.line.substr(0, ListColumnsWidth));
      // A line of exactly 20 characters fills column 1 and leaves column 3 empty, so it is refused
      // just as a shorter one is.
      EXPECT_EQ(WriteLineEntry(writer, ColumnsOfLine(c.line), plain), c.writable) << c.line;
    }
    // Must come before the flush, which empties the buffer the count is worked out from. Six of
    // the nine lines are writable, hence the 6 in the header expected below.
    CountGroupEntries(writer);
    EXPECT_EQ(FlushGroupFile(fake, writer).error, 0);
    EXPECT_EQ(
        fake.files["AB0.GRP"],
        "\x06\x00"s +
            EntryBytes("Andersen, Anna      ", Blanks27, "Harbour Road 12            ", Blanks8) +
            EntryBytes("a\tb                 ", Blanks27, "x                          ", Blanks8) +
            EntryBytes("12345678901234567890", Blanks27, "abcdefghijklmnopqrstuvwxyz0", Blanks8) +
            EntryBytes("abcde               ", Blanks27, "vwxyz                      ", Blanks8) +
            EntryBytes("x                   ", Blanks27, "y y                        ", Blanks8) +
            EntryBytes("No                  ", Blanks27, "z                          ", Blanks8))
        << plain_where_so;
  }
}

}  // namespace
}  // namespace asc2grp
