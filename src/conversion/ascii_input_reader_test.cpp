#include "conversion/ascii_input_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "conversion/fatal_stops.h"
#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

using namespace std::string_literals;

// The reads of standard input among `calls`. The tables below are about the edges of the
// blocks the list is read in, and a block ends where a read of the fake ends: a list read
// a few bytes at a time must take more reads than the same list handed over whole, or the
// fake handed over more than its limit and no line met an edge.
std::size_t StandardInputReads(const std::vector<FakeCall>& calls) {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [](const FakeCall& call) {
        return call.operation == FakeOperation::Read && call.target == "<stdin>";
      }));
}

// Reads the whole list the way the group loop does, one "Column1|Column3" a line; `look`
// gets what the reader noted of the list.
std::vector<std::string> ReadAllLines(FakePlatform& fake,
                                      ListEncoding encoding = ListEncoding::CodePage437,
                                      ListLook* look = nullptr) {
  // The console and the list share this buffer, as they do when a list follows the answers on
  // standard input. No answer is read here, so the list starts at the first byte.
  InputBuffer typed;
  Console console = StartConsole(fake, typed, StopOnConsoleFailure);
  AsciiInputReader list = StartAsciiInputReader(console, typed, encoding);
  std::vector<std::string> lines;
  // Asking before each line is what tells an empty line from the end: two bare CR LF pairs give
  // two entries, an empty list gives none.
  while (!AtEndOfInput(list)) {
    GroupEntry entry;
    // Both columns start with text in them, so that the check below fails if ReadEntryLine does
    // not clear them.
    entry.Column2.Append("stale");
    entry.Column4.Append("stale");
    ReadEntryLine(list, entry);
    EXPECT_TRUE(entry.Column2.Empty() && entry.Column4.Empty());
    lines.push_back(std::string(entry.Column1.View()) + "|" + std::string(entry.Column3.View()));
  }
  // Taken after the loop, because every line read can still add to the notes.
  if (look != nullptr) *look = list.look;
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
      // A UTF-8 byte order mark is three characters of a code page 437 list like any other.
      {"\xEF\xBB\xBF"
       "ab\r\n",
       {"\xEF\xBB\xBF"
        "ab|"}},
      // Half a UTF-16 mark is a character, and a mark behind the list's start is two.
      {"\xFF", {"\xFF|"}},
      {"\xFE\r\n\xFF\xFE", {"\xFE|", "\xFF\xFE|"}},
      {"\xFFx\xFE\r\n", {"\xFFx\xFE|"}},
      // A mark alone, or before a Ctrl-Z, is an empty UTF-16 list.
      {"\xFF\xFE", {}},
      {"\xFE\xFF", {}},
      {"\xFF\xFE\x1a\0a\0\r\0"s, {}},
      {"\xFE\xFF\0\x1a\0a\0\r"s, {}},
      // A Ctrl-Z right after a line's end ends the list there, whatever follows it.
      {"\xFF\xFE"
       "a\0\r\0\n\0\x1a\0b\0"s,
       {"a|"}},
      {"\xFE\xFF\0a\0\r\0\x1a\xD8"s, {"a|"}},
  };
  std::size_t reads_of_whole_lists = 0;
  for (std::size_t read_limit : {InputBlockSize, std::size_t{3}, std::size_t{1}}) {
    std::size_t reads = 0;
    for (const Case& c : cases) {
      FakePlatform fake;
      fake.standard_input = c.list;
      fake.read_limit = read_limit;
      EXPECT_EQ(ReadAllLines(fake), c.lines) << c.list << " read " << read_limit << " at a time";
      reads += StandardInputReads(fake.call_log);
    }
    if (read_limit == InputBlockSize) reads_of_whole_lists = reads;
    if (read_limit < InputBlockSize) {
      EXPECT_GT(reads, reads_of_whole_lists) << "read " << read_limit << " at a time";
    }
  }
}

TEST(ReadEntryLine, TurnsAUtf8ListIntoCodePage437WhereverTheBlocksEnd) {
  // A byte order mark, two- and three-byte characters on both sides of the columns' edge
  // at 20 and of the end at 47, and characters past the 47th that code page 437 lacks.
  const std::string list =
      "\xEF\xBB\xBF"
      "M\xC3\xBCller, J\xC3\xB6rg        Stra\xC3\x9F"
      "e 4 \xE2\x94\x82 \xCE\xB1\xCE\x93"
      "              \xE2\x82\xAC\xE2\x98\x83\r\n"
      "1234567890123456789\xC3\xA9\xC3\xA8"
      "23456789012345678901234567\xC2\xBD\xE2\x82\xAC\r\n"
      "short\r\n"
      "last \xC3\xA0 la fin";
  const std::vector<std::string> expected = {
      "M\x81ller, J\x94rg        |Stra\xE1"
      "e 4 \xB3 \xE0\xE2              "s,
      "1234567890123456789\x82|\x8A"
      "23456789012345678901234567"s,
      "short|",
      "last \x85 la fin|"s,
  };
  FakePlatform whole;
  whole.standard_input = list;
  EXPECT_EQ(ReadAllLines(whole, ListEncoding::Utf8), expected);
  for (std::size_t read_limit = 1; read_limit <= 200; ++read_limit) {
    FakePlatform fake;
    fake.standard_input = list;
    fake.read_limit = read_limit;
    EXPECT_EQ(ReadAllLines(fake, ListEncoding::Utf8), expected)
        << "read " << read_limit << " at a time";
    if (read_limit < list.size()) {
      EXPECT_GT(StandardInputReads(fake.call_log), StandardInputReads(whole.call_log))
          << "read " << read_limit << " at a time";
    }
  }
}

TEST(ReadEntryLine, StopsAtTheFirstUtf8LineItCannotTurnIntoCodePage437) {
  std::string bars;  // 46 characters of three bytes each
  for (int i = 0; i < 46; ++i) bars += "\xE2\x94\x82";
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::string lacking =
      "\r\nProblem 1105: List line 1 holds a character code page 437 lacks.";
  struct Case {
    const char* what;
    std::string list;
    std::string report;
  };
  const Case cases[] = {
      {"a character of four bytes as the 47th, after 46 of three", bars + emoji + "\r\n", lacking},
      {"the same as the 48th, which no column takes, then a lone lead byte",
       bars + "a" + emoji + "\r\n\xC3", "\r\nProblem 1104: List line 2 is not UTF-8."},
      {"a lone lead byte after a line whose bytes would complete it",
       "\xC3\xA9" + std::string(46, 'a') + "\r\n\xC3\r\n",
       "\r\nProblem 1104: List line 2 is not UTF-8."},
      {"a character cut short by the CR", "ab\xE2\x94\r\n",
       "\r\nProblem 1104: List line 1 is not UTF-8."},
      {"the start of a byte order mark and nothing after it", "\xEF\xBB",
       "\r\nProblem 1104: List line 1 is not UTF-8."},
  };
  std::vector<std::size_t> reads_of_whole_lists;
  for (std::size_t read_limit : {InputBlockSize, std::size_t{3}, std::size_t{1}}) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      FakePlatform fake;
      fake.standard_input = c.list;
      fake.read_limit = read_limit;
      FakeOutcome outcome = RunToExit(
          fake, [](FakePlatform& platform) { (void)ReadAllLines(platform, ListEncoding::Utf8); });
      EXPECT_TRUE(outcome.exited) << c.what << ", " << read_limit;
      EXPECT_EQ(outcome.status, 1) << c.what << ", " << read_limit;
      EXPECT_EQ(outcome.standard_output, c.report) << c.what << ", " << read_limit;
      const std::size_t reads = StandardInputReads(outcome.call_log);
      if (read_limit == InputBlockSize) reads_of_whole_lists.push_back(reads);
      if (read_limit < c.list.size()) {
        EXPECT_GT(reads, reads_of_whole_lists[i]) << c.what << ", " << read_limit;
      }
    }
  }
}

// `text` as UTF-16 with its byte order mark, low or high byte first, as editors save it.
std::string Utf16(std::u16string_view text, bool low_byte_first) {
  std::string bytes;
  for (char16_t unit : std::u16string(u"\uFEFF") + std::u16string(text)) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += low_byte_first ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(ReadEntryLine, TurnsAUtf16ListIntoCodePage437InEitherByteOrderWhereverTheBlocksEnd) {
  // Characters on both sides of the columns' edge at 20 and of the end at 47; past the
  // 47th, characters code page 437 lacks, a lone surrogate and characters one of whose
  // bytes is a CR, an LF or a Ctrl-Z, none of which ends a line or the list; a surrogate
  // pair within the columns would be a character code page 437 lacks, so it stands past
  // them. CR LF LF leaves an LF to the next line; the character Ctrl-Z ends the list, and
  // what is behind it, half a character too, is never read.
  const std::u16string text =
      u"M\u00FCller, J\u00F6rg        Stra\u00DFe 4 \u2502 \u03B1\u0393              "
      u"\u20AC\u2603\U0001F600\xD800!\u0D1A\u1A0D\u0A0D\r\n"
      u"1234567890123456789\u00E9\u00E823456789012345678901234567\u00BD\u20AC\r\n\n"
      u"short\r\n"
      u"\r\n"
      u"last \u00E0 la fin\u001A\u20AC\xDC00";
  const std::vector<std::string> expected = {
      "M\x81ller, J\x94rg        |Stra\xE1"
      "e 4 \xB3 \xE0\xE2              "s,
      "1234567890123456789\x82|\x8A"
      "23456789012345678901234567"s,
      "\nshort|",
      "|",
      "last \x85 la fin|"s,
  };
  for (bool low_byte_first : {true, false}) {
    const std::string list = Utf16(text, low_byte_first) + "\x01";
    for (ListEncoding asked : {ListEncoding::CodePage437, ListEncoding::Utf8}) {
      FakePlatform whole;
      whole.standard_input = list;
      EXPECT_EQ(ReadAllLines(whole, asked), expected) << low_byte_first;
      for (std::size_t read_limit = 1; read_limit <= 300; ++read_limit) {
        FakePlatform fake;
        fake.standard_input = list;
        fake.read_limit = read_limit;
        EXPECT_EQ(ReadAllLines(fake, asked), expected)
            << (low_byte_first ? "low" : "high") << " byte first, read " << read_limit
            << " at a time";
        // Nothing behind the Ctrl-Z is read: 5 bytes stand there.
        if (read_limit < list.size() - 5) {
          EXPECT_GT(StandardInputReads(fake.call_log), StandardInputReads(whole.call_log))
              << "read " << read_limit << " at a time";
        }
      }
    }
  }
}

TEST(ReadEntryLine, StopsAtTheFirstUtf16LineItCannotTurnIntoCodePage437) {
  const std::string lacking =
      "\r\nProblem 1105: List line 2 holds a character code page 437 lacks.";
  const std::string not_utf16 = "\r\nProblem 1104: List line 2 is not UTF-16.";
  const std::u16string line = u"M\u00FCller\r\n";
  struct Case {
    const char* what;
    std::u16string text;
    std::string half_unit;  // a last byte alone, behind the text
    std::string report;
  };
  const Case cases[] = {
      {"a character code page 437 lacks", line + u"Euro \u20AC\r\n", "", lacking},
      {"a surrogate pair as the 47th character", line + std::u16string(46, u'a') + u"\U0001F600",
       "", lacking},
      {"a low surrogate alone",
       line + u"a\xDC00"
              u"b\r\n",
       "", not_utf16},
      {"a high surrogate before a character",
       line + u"a\xD800"
              u"b\r\n",
       "", not_utf16},
      {"a high surrogate before the CR", line + u"a\xD800\r\n", "", not_utf16},
      {"a high surrogate before another", line + u"a\xD800\xD800\xDC00", "", not_utf16},
      {"a high surrogate at the end of the file", line + u"a\xD800", "", not_utf16},
      {"a high surrogate and half a low one", line + u"a\xD800", "\xDC", not_utf16},
      {"a last byte alone that starts a line", line, "a", not_utf16},
      {"a last byte alone in a column", line + u"ab", "c", not_utf16},
      {"a last byte alone in the rest of the line", line + std::u16string(50, u'a'), "c",
       not_utf16},
      {"a last byte alone after a CR, the start of line 3", line + u"ab\r", "c",
       "\r\nProblem 1104: List line 3 is not UTF-16."},
  };
  for (bool low_byte_first : {true, false}) {
    std::vector<std::size_t> reads_of_whole_lists;
    for (std::size_t read_limit : {InputBlockSize, std::size_t{3}, std::size_t{1}}) {
      for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string list = Utf16(c.text, low_byte_first) + c.half_unit;
        const std::string where = std::string(c.what) + (low_byte_first ? ", low" : ", high") +
                                  " byte first, read " + std::to_string(read_limit);
        FakePlatform fake;
        fake.standard_input = list;
        fake.read_limit = read_limit;
        FakeOutcome outcome =
            RunToExit(fake, [](FakePlatform& platform) { (void)ReadAllLines(platform); });
        EXPECT_TRUE(outcome.exited) << where;
        EXPECT_EQ(outcome.status, 1) << where;
        EXPECT_EQ(outcome.standard_output, c.report) << where;
        const std::size_t reads = StandardInputReads(outcome.call_log);
        if (read_limit == InputBlockSize) reads_of_whole_lists.push_back(reads);
        if (read_limit < list.size()) {
          EXPECT_GT(reads, reads_of_whole_lists[i]) << where;
        }
      }
    }
  }
}

TEST(StartAsciiInputReader, NotesAStartLikeUtf16WithoutItsMarkOrLikeAFileThatIsNoText) {
  std::string pairs46;  // 46 characters of UTF-16, low byte first, without a mark
  for (int i = 0; i < 46; ++i) pairs46 += "a\0"s;
  struct Case {
    const char* what;
    std::string list;
    bool utf16_without_mark;
    NonTextFile begins_like;
  };
  const Case cases[] = {
      {"nothing", "", false, NonTextFile::None},
      {"code page 437", "Anders\r\nBirgit\r\n", false, NonTextFile::None},
      {"low byte first", "N\0a\0m\0e\0\r\0\n\0"s, true, NonTextFile::None},
      {"high byte first", "\0N\0a\0m\0e\0\r\0\n"s, true, NonTextFile::None},
      {"one character", "a\0"s, true, NonTextFile::None},
      {"a NUL alone", "\0"s, false, NonTextFile::None},
      {"two NULs together", "a\0\0\0"s, false, NonTextFile::None},
      {"two characters together", "a\0bc\0"s, false, NonTextFile::None},
      {"the 48th character two bytes", pairs46 + "a\0bc"s, true, NonTextFile::None},
      {"the 47th character two bytes", pairs46 + "ab\0\0"s, false, NonTextFile::None},
      {"NULs only on the first line", "a\0b\0\r\nab\r\n"s, true, NonTextFile::None},
      {"a first line cut by a Ctrl-Z",
       "a\0\x1a"
       "bc"s,
       true, NonTextFile::None},
      {"with its mark: read as UTF-16", "\xFF\xFEN\0a\0m\0e\0\r\0\n\0"s, false, NonTextFile::None},
      {"a zip file", "PK\x03\x04\x14\0\x06\0"s, false, NonTextFile::Zip},
      {"a PDF document", "%PDF-1.7\r\n", false, NonTextFile::Pdf},
      {"a PNG image", "\x89PNG\r\n\x1a\n"s, false, NonTextFile::Png},
      {"a GIF image", "GIF89a\x01\0\x01\0"s, false, NonTextFile::Gif},
      {"a JPEG image", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, false, NonTextFile::Jpeg},
      {"the start of a zip file's start", "PK\x03", false, NonTextFile::None},
      {"a zip file's start cut by a CR", "PK\r\x03\x04", false, NonTextFile::None},
      {"a zip file's start behind the first byte", " PK\x03\x04", false, NonTextFile::None},
  };
  for (ListEncoding asked : {ListEncoding::CodePage437, ListEncoding::Utf8}) {
    for (std::size_t read_limit : {InputBlockSize, std::size_t{3}, std::size_t{1}}) {
      for (const Case& c : cases) {
        FakePlatform fake;
        fake.standard_input = c.list;
        fake.read_limit = read_limit;
        InputBuffer typed;
        Console console = StartConsole(fake, typed, StopOnConsoleFailure);
        const AsciiInputReader reader = StartAsciiInputReader(console, typed, asked);
        EXPECT_EQ(reader.look.utf16_without_mark, c.utf16_without_mark)
            << c.what << ", " << read_limit;
        EXPECT_EQ(reader.look.begins_like, c.begins_like) << c.what << ", " << read_limit;
      }
    }
  }
}

TEST(ReadEntryLine, NotesHowTheListLooksOnEitherWayThroughTheBlock) {
  // A line whose CR and the byte after it stand in the block is cut at once; any other
  // goes across blocks. Reading 1 or 3 bytes at a time sends every line the second way,
  // a whole block the first: each must note the same.
  const std::string twenty = "Anders, Birgit      ";
  struct Case {
    const char* what;
    std::string list;
    bool met_carriage_return, met_line_feed, columns_not_ascii, columns_utf8;
  };
  const Case cases[] = {
      {"nothing", "", false, false, false, true},
      {"DOS lines", "Anders\r\nBirgit\r\n", true, false, false, true},
      {"LF line ends alone", "line one\nline two\n", false, true, false, true},
      {"an LF after the first CR", "a\r\nb\nc\r\n", true, false, false, true},
      {"UTF-8 in column 1", "M\xC3\xBCller\r\n", true, false, true, true},
      {"UTF-8 in column 3 alone", twenty + "Gr\xC3\xBCner Weg 4\r\n", true, false, true, true},
      {"code page 437 in column 3", twenty + "Gr\x81ner Weg 4\r\n", true, false, true, false},
      {"UTF-8, then code page 437", "M\xC3\xBCller\r\n" + twenty + "Gr\x81ner Weg\r\n", true, false,
       true, false},
      {"a character cut by the columns' edge", std::string(19, 'a') + "\xC3\xA9\r\n", true, false,
       true, false},
      {"UTF-8 past the columns", std::string(47, 'a') + "\xC3\xA9\r\n", true, false, false, true},
      {"UTF-8 behind a Ctrl-Z", "abc\x1a\xC3\xA9\r\n", false, false, false, true},
      {"UTF-8 in one line of LF line ends", "M\xC3\xBCller\nGr\xC3\xBCner Weg\n", false, true, true,
       true},
      // UTF-16 is read as characters: its LF and CR are noted as characters, and the
      // columns hold code page 437 already.
      {"UTF-16 DOS lines", Utf16(u"M\u00FCller\r\nBirgit\n\r\n", true), true, false, false, true},
      {"UTF-16, LF line ends alone", Utf16(u"a\nM\u00FCller\n", false), false, true, false, true},
      {"UTF-16, an LF past the columns", Utf16(std::u16string(50, u'a') + u"\n\r\n", true), true,
       true, false, true},
      {"UTF-16, an LF behind a Ctrl-Z", Utf16(u"a\x1a\n\r\n", true), false, false, false, true},
  };
  std::size_t reads_of_whole_lists = 0;
  for (std::size_t read_limit : {InputBlockSize, std::size_t{3}, std::size_t{1}}) {
    std::size_t reads = 0;
    for (const Case& c : cases) {
      FakePlatform fake;
      fake.standard_input = c.list;
      fake.read_limit = read_limit;
      ListLook look;
      (void)ReadAllLines(fake, ListEncoding::CodePage437, &look);
      EXPECT_EQ(look.met_carriage_return, c.met_carriage_return) << c.what << ", " << read_limit;
      EXPECT_EQ(look.met_line_feed, c.met_line_feed) << c.what << ", " << read_limit;
      EXPECT_EQ(look.columns_not_ascii, c.columns_not_ascii) << c.what << ", " << read_limit;
      EXPECT_EQ(look.columns_utf8, c.columns_utf8) << c.what << ", " << read_limit;
      reads += StandardInputReads(fake.call_log);
    }
    if (read_limit == InputBlockSize) reads_of_whole_lists = reads;
    if (read_limit < InputBlockSize) {
      EXPECT_GT(reads, reads_of_whole_lists) << "read " << read_limit << " at a time";
    }
  }
}

TEST(ReadEntryLine, SkipsALineLongerThanTheBuffer) {
  FakePlatform fake;
  // The 47 bytes of the columns are followed by three blocks' worth to drop, so the buffer is
  // refilled several times before the CR turns up. The entry "next" shows that reading goes on
  // right behind that line.
  fake.standard_input = std::string(20, 'a') + std::string(27, 'b') +
                        std::string(3 * InputBlockSize, 'c') + "\r\nnext\r\n";
  EXPECT_EQ(ReadAllLines(fake),
            (std::vector<std::string>{std::string(20, 'a') + "|" + std::string(27, 'b'), "next|"}));
}

TEST(ReadEntryLine, AFailedReadIsARuntimeStop) {
  FakePlatform fake;
  fake.standard_input = "first\r\nsecond\r\n";
  // Seven bytes are exactly "first\r\n", so the first line is read whole and the second read, the
  // one that fails, is made while looking for the next line.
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
