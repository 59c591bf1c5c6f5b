/*
 * Checks trimming, the plain ASCII test, padding and upper-casing on texts held in BoundedText or
 * viewed directly. Lengths and positions are chosen around the eight-byte words and sixteen-byte
 * blocks that the helpers read, where a fast path hands over to the next step. Upper-casing is
 * checked for every one of the 256 codes.
 */
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace asc2grp {
namespace {

// The NUL case gives its length because a literal turned into a view would end at the first NUL.
// DEL (0x7F) lies above 0x20, so it is no blank and stays. In the tab case the word loop takes the
// run of blanks, and the byte loop then drops the tab, leaving `a`.
TEST(TrimBlanks, DropsBlanksAndControlsAtBothEnds) {
  struct Case {
    std::string_view in, out;
  };
  for (Case c : {Case{"  ab ", "ab"},
                 {"\t\r\n", ""},
                 {"", ""},
                 {"a\tb", "a\tb"},
                 {" \x01 a  b \x1f", "a  b"},
                 {std::string_view("\0x\0", 3), "x"},
                 {"\x7f", "\x7f"},
                 {"\x81\xff ", "\x81\xff"},
                 // Long runs of blanks are counted eight at a time; controls among them
                 // and a word boundary anywhere must not matter.
                 {"12345678", "12345678"},
                 {"        z", "z"},
                 {"abc                    ", "abc"},
                 {"a\t        ", "a"},
                 {"x       \x01        ", "x"},
                 {"ab  cd                ", "ab  cd"},
                 {"               \x82", "\x82"},
                 {"                        ", ""}}) {
    EXPECT_EQ(TrimBlanks(BoundedText<255>(c.in)).View(), c.out) << c.in;
  }
}

TEST(IsPlainAscii, FindsAControlOrHighByteAnywhereBothWays) {
  for (auto is_plain : {IsPlainAscii, IsPlainAsciiPlain}) {
    // Sizes below 8 go byte by byte, those from 16 on use SSE2 where there is one, and those such
    // as 20 or 27 end in a part block that only the overlapping last read covers.
    for (std::size_t size : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 20u, 27u, 47u, 64u}) {
      // Every plain byte in turn, the lowest and the highest among them.
      std::string text(size, ' ');
      for (std::size_t at = 0; at < size; ++at) text[at] = static_cast<char>(0x20 + at % 0x60);
      EXPECT_TRUE(is_plain(text)) << size;
      for (std::size_t at = 0; at < size; ++at) {
        // Both ends of the two refused ranges, 0x00 to 0x1F and 0x80 to 0xFF, and a tab from
        // within the first.
        for (char odd : {'\x00', '\x1f', '\t', '\x80', '\xff'}) {
          std::string marked = text;
          marked[at] = odd;
          EXPECT_FALSE(is_plain(marked)) << at << " of " << size << " " << int(odd);
          // The view ends just before the odd byte, so a helper that read past its end would
          // answer false.
          EXPECT_TRUE(is_plain(std::string_view(marked).substr(0, at))) << at << " of " << size;
        }
      }
    }
  }
}

// `length` is the whole length wanted, not the number of characters added: `ab` to 5 gets three
// dots.
TEST(PadWith, FillsOnTheRightAndNeverShortens) {
  struct Case {
    std::string_view in;
    char fill;
    std::size_t length;
    std::string_view out;
  };
  for (Case c : {Case{"", ' ', 8, "        "},
                 {"ab", '.', 5, "ab..."},
                 {"abcde", ' ', 5, "abcde"},
                 {"1234567890123456789012345", ' ', 20, "1234567890123456789012345"},
                 {"ab", ' ', 0, "ab"}}) {
    EXPECT_EQ(PadWith(BoundedText<255>(c.in), c.fill, c.length).View(), c.out) << c.in;
  }
  EXPECT_EQ(PadBlanks(BoundedText<8>("ab"), 8).View(), "ab      ");
  // The length is cut to min(30, 8), so six blanks are added.
  EXPECT_EQ(PadBlanks(BoundedText<8>("ab"), 30).View(), "ab      ") << "stops at the capacity";
}

TEST(UpperChar, FollowsCodePage437OverTheWholeRange) {
  // The accented small letters and what they become; every other code from 0x81 to 0xA7
  // stays as it is.
  const std::map<unsigned, unsigned> accented = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49},
      {0x8D, 0x49}, {0x91, 0x92}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55},
      {0x97, 0x55}, {0x98, 0x59}, {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55},
      {0xA4, 0xA5}, {0xA6, 0x41}, {0xA7, 0x4F}};
  for (unsigned code = 0; code <= 0xFF; ++code) {
    unsigned expected = code;
    if (code >= 0x61 && code <= 0x7A) expected = code - 0x20;
    if (auto found = accented.find(code); found != accented.end()) expected = found->second;
    // Compared as unsigned char, since a plain char may be signed: 0x9A would then be -102 and
    // never equal the expected 154.
    EXPECT_EQ(static_cast<unsigned char>(UpperChar(static_cast<char>(code))), expected)
        << std::hex << code;
  }
}

TEST(UpperText, UpperCasesEveryCharacterAndKeepsTheLength) {
  // Five characters fill the capacity of 5; 0x82 has a capital of its own, 0x83 falls back to a
  // plain A.
  EXPECT_EQ(UpperText(BoundedText<5>("ab1\x82\x83")).View(), "AB1\x90\x41");
  // The codes just after `z`, and 0x80, just before the accented range, must not change.
  EXPECT_EQ(UpperText(BoundedText<12>("{|}~\x7f\x80.grp")).View(), "{|}~\x7f\x80.GRP");
  EXPECT_EQ(UpperText(BoundedText<5>()).View(), "");
}

}  // namespace
}  // namespace asc2grp
