/*
 * Runs WindowsPlatform against real files in a temporary folder and checks the error codes, name
 * matching, byte counts and file identities that come back. The fixture's platform takes names as
 * code page 437, so PathOf builds each name in those bytes, while std::filesystem looks at the
 * same files independently. Handles pass from an open call through reads, writes or comparisons to
 * Close. The tests of name conversion and of Utf8Arguments need no folder and stand outside the
 * fixture.
 */
#include "platform/windows_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace asc2grp {
namespace {

// Each test gets a fresh fixture, with `list.txt` holding the three bytes `abc` and an empty
// folder `sub`. The process id in the folder's name keeps test programs running at the same time
// apart; tests within one process reuse the same path one after another.
class WindowsPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("windows-platform-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder_ / "sub");
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before a
    // test opens it.
    std::ofstream(folder_ / "list.txt", std::ios::binary) << "abc";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The folder's path as code page 437 bytes, a temporary folder's name being ASCII, and
  // `name` behind it as it is.
  std::string PathOf(std::string_view name) const {
    // Only `name` may hold bytes above ASCII or characters that Windows refuses; nothing here
    // checks or converts them.
    return folder_.string() + "\\" + std::string(name);
  }

  std::filesystem::path folder_;
  WindowsPlatform platform_{TextEncoding::CodePage437};
};

TEST_F(WindowsPlatformTest, OpeningForReadingReportsDosCodes) {
  struct Case {
    std::string name;
    ErrorCode error;
  };
  // Code 2 is for a missing file, 3 for a missing folder on the way to it, 5 for a folder opened
  // as a file. The NUL is appended as a std::string because a literal would end at it; a name cut
  // there would open `list.txt` and give 0 instead of 2.
  for (const Case& c : {Case{PathOf("list.txt"), 0},
                        {PathOf("missing.txt"), 2},
                        {PathOf("missing\\list.txt"), 3},
                        {PathOf("sub"), 5},
                        {PathOf("list.txt") + std::string(1, '\0'), 2},
                        {PathOf("a?b"), 123}}) {
    OpenResult opened = platform_.OpenForReading(c.name);
    EXPECT_EQ(opened.error, c.error) << c.name;
    if (opened.error == 0) {
      EXPECT_EQ(platform_.Close(opened.file), 0);
    }
  }
}

TEST_F(WindowsPlatformTest, ATakenNameIsLeftAloneAndAnExistingFileEmptiedOnlyWhenAsked) {
  // Names match without regard to case: LIST.TXT is taken by list.txt.
  for (std::string_view taken : {"list.txt", "LIST.TXT"}) {
    // A taken name is told by `name_taken` while `error` stays 0, so a caller has to look at both.
    OpenResult again = platform_.CreateNewFile(PathOf(taken));
    EXPECT_TRUE(again.name_taken) << taken;
    EXPECT_EQ(again.error, 0) << taken;
  }
  OpenResult opened = platform_.OpenExistingForWriting(PathOf("list.txt"));
  ASSERT_EQ(opened.error, 0);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "list.txt"), 3u) << "opened as it is";
  EXPECT_EQ(platform_.EmptyFile(opened.file).error, 0);
  // Four bytes that a text-mode stream would change: it would write another CR before the LF and
  // take 0x1A for the end of the file when reading.
  IoResult written = platform_.Write(opened.file, std::string_view("x\r\n\x1a"));
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.count, 4u);
  EXPECT_EQ(platform_.Close(opened.file), 0);

  OpenResult reread = platform_.OpenForReading(PathOf("list.txt"));
  ASSERT_EQ(reread.error, 0);
  std::array<char, 16> into;
  // The four bytes fit the 16 of `into`, so one read takes them all and the next gives a count of
  // 0 without an error.
  IoResult read = platform_.Read(reread.file, into);
  EXPECT_EQ(std::string_view(into.data(), read.count), "x\r\n\x1a") << "bytes as they are";
  EXPECT_EQ(platform_.Read(reread.file, into).count, 0u) << "the end of the file";
  EXPECT_EQ(platform_.Close(reread.file), 0);

  // For a folder in the way, either a taken name or error 5 will do; opening it for writing must
  // give 5.
  OpenResult folder = platform_.CreateNewFile(PathOf("sub"));
  EXPECT_TRUE(folder.name_taken || folder.error == 5) << folder.error;
  EXPECT_EQ(platform_.OpenExistingForWriting(PathOf("sub")).error, 5);
}

TEST_F(WindowsPlatformTest, TellsTheSameFileHoweverItIsNamed) {
  std::ofstream(folder_ / "other.txt", std::ios::binary) << "other";
  OpenResult list = platform_.OpenForReading(PathOf("list.txt"));
  ASSERT_EQ(list.error, 0);
  const FileIdentity list_identity = platform_.IdentityOfOpen(list.file);
  // The identity comparisons below all rest on this one, so the test stops here if it is not
  // known.
  ASSERT_TRUE(list_identity.known);
  struct Case {
    std::string_view name;
    bool is_list;
  };
  for (Case c : {Case{"list.txt", true}, {"LIST.TXT", true}, {"other.txt", false}}) {
    // The list is still open for reading, so this also needs both handles to share the file with
    // each other.
    OpenResult opened = platform_.OpenExistingForWriting(PathOf(c.name));
    ASSERT_EQ(opened.error, 0) << c.name;
    EXPECT_EQ(platform_.IsSameOpenFile(opened.file, list.file), c.is_list) << c.name;
    EXPECT_EQ(IsSameFile(platform_.IdentityOfOpen(opened.file), list_identity), c.is_list)
        << c.name;
    EXPECT_EQ(IsSameFile(platform_.IdentityOfName(PathOf(c.name)), list_identity), c.is_list)
        << c.name;
    EXPECT_EQ(platform_.Close(opened.file), 0) << c.name;
  }
  EXPECT_EQ(std::filesystem::file_size(folder_ / "list.txt"), 3u) << "the list is untouched";
  EXPECT_FALSE(platform_.IsSameOpenFile(NoFile, list.file));
  EXPECT_EQ(platform_.Close(list.file), 0);
}

// The name is written as two literals because a hex escape takes in every hex digit after it: the
// 0 would become part of `\x90`.
TEST_F(WindowsPlatformTest, NamesAreCodePage437TurnedIntoUnicode) {
  // 0x90 is E acute in code page 437: the file on the disk is named with the character.
  OpenResult created =
      platform_.CreateNewFile(PathOf("\x90"
                                     "0.GRP"));
  ASSERT_EQ(created.error, 0);
  EXPECT_EQ(platform_.Close(created.file), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ / L"\u00c90.GRP"));
}

TEST(WindowsPlatform, GivesANameInCodePage437AsTheConverterMakesIt) {
  struct Case {
    TextEncoding names;
    std::string_view name, shown;
  };
  // E acute is 0x90 in code page 437; the euro sign has no byte there.
  for (Case c : {Case{TextEncoding::Utf8, "\u00c9\u00c90.GRP",
                      "\x90\x90"
                      "0.GRP"},
                 {TextEncoding::Utf8, "\u20ac.GRP", "?.GRP"},
                 {TextEncoding::CodePage437,
                  "\x90"
                  "0.GRP",
                  "\x90"
                  "0.GRP"}}) {
    WindowsPlatform platform(c.names);
    std::array<char, 16> room;
    // Two accented letters of two UTF-8 bytes each become two single bytes, and the euro sign's
    // three bytes become one question mark, not three.
    EXPECT_EQ(platform.CodePage437Name(c.name, room), c.shown) << c.name;
  }
}

TEST(Utf8Arguments, TurnsTheWideArgumentsAfterTheProgramsNameIntoUtf8) {
  // E acute and the euro sign, which no code page 437 or ANSI byte both have.
  std::array<wchar_t, 16> program{L"asc2grp"}, accented{L"\u00e9\u20ac"}, dashes{L"--"};
  std::array<wchar_t*, 3> argv{program.data(), accented.data(), dashes.data()};
  std::array<const char*, 2> arguments;
  // Exactly what the arguments take: 2 + 3 bytes and a NUL for the accented one, 2 and a NUL for
  // the dashes, 9 in all. The program's name takes no room.
  std::array<char, 9> text;
  std::size_t count = 0;
  ASSERT_TRUE(Utf8Arguments(3, argv.data(), arguments, text, count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(std::string(arguments[0]), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(std::string(arguments[1]), "--");
  // One byte less than the arguments and their NULs take, or one pointer less: refused.
  EXPECT_FALSE(Utf8Arguments(3, argv.data(), arguments, std::span(text).first(8), count));
  EXPECT_FALSE(Utf8Arguments(3, argv.data(), std::span(arguments).first(1), text, count));
}

TEST_F(WindowsPlatformTest, AFailureCarriesTheSystemsOwnWordsForIt) {
  OpenResult missing = platform_.OpenForReading(PathOf("missing.txt"));
  EXPECT_EQ(missing.error, 2);
  // A second failure with another code comes before the first is described, so words taken from
  // the thread's last error instead of `host_error` would be the wrong ones.
  OpenResult folder = platform_.OpenForReading(PathOf("sub"));
  EXPECT_EQ(folder.error, 5);
  // Each failure keeps its own words, whatever failed after it.
  FailureWords words = platform_.DescribeFailure(missing.host_error);
  EXPECT_NE(words.View(), platform_.DescribeFailure(folder.host_error).View());
  std::string_view reason = words.View();
  EXPECT_NE(reason, "unknown error");
  EXPECT_FALSE(reason.empty());
  // Windows' message texts commonly end in a line break, which would split the line the words are
  // put in.
  EXPECT_NE(reason.back(), '\n');
}

}  // namespace
}  // namespace asc2grp
