#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace asc2grp {
namespace {

TEST(IsWellFormedUtf8, TakesShortestFormsOnlyAndNothingPastTheLastCode) {
  struct Case {
    std::string_view text;
    bool well_formed;
  };
  for (Case c : {Case{"", true},
                 {"AB0.GRP", true},
                 {"M\xC3\xBCller", true},     // u with diaeresis
                 {"\xE2\x82\xAC", true},      // the euro sign
                 {"\xF0\x9F\x98\x80", true},  // beyond the basic plane
                 {"\xF4\x8F\xBF\xBF", true},  // the last code there is
                 {"\x90"
                  "0.GRP",
                  false},                      // code page 437's capital E acute
                 {"\x82t\x84", false},         // code page 437 small letters
                 {"\xC3", false},              // cut short
                 {"\xE2\x82", false},          // cut short
                 {"\xC0\xAF", false},          // an overlong slash
                 {"\xE0\x80\xAF", false},      // overlong in three bytes
                 {"\xF0\x80\x80\x80", false},  // overlong in four bytes: U+0000
                 {"\xF0\x8F\xBF\xBF", false},  // overlong in four bytes: U+FFFF
                 {"\xF0\x90\x80\x80", true},   // the first code that needs four bytes
                 {"\xED\xA0\x80", false},      // a surrogate half
                 {"\xF4\x90\x80\x80", false},  // past U+10FFFF
                 {"\xF5\x80\x80\x80", false},
                 {"\xC3\x28", false},  // a lead without its continuation
                 {"\x80", false}}) {   // a continuation alone
    EXPECT_EQ(IsWellFormedUtf8(c.text), c.well_formed) << testing::PrintToString(c.text);
  }
}

TEST(DecodeUtf8, GivesTheCharacterAndItsLengthOrNone) {
  struct Case {
    std::string_view text;
    char32_t code;
    std::size_t length;
  };
  for (Case c : {Case{"A rest", U'A', 1},
                 {"\xC3\xA9t\xC3\xA9", U'\u00E9', 2},
                 {"\xE2\x82\xAC", U'\u20AC', 3},
                 {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
                 {"\xEF\xBB\xBF", U'\uFEFF', 3},
                 {"\xC3", 0, 0},
                 // Cut short inside a longer buffer: the bytes behind the view would
                 // complete the character, and are not the text's.
                 {std::string_view("\xC3\xA9").substr(0, 1), 0, 0},
                 {std::string_view("\xE2\x82\xAC").substr(0, 2), 0, 0},
                 {std::string_view("\xF0\x9F\x98\x80").substr(0, 3), 0, 0},
                 {"\xC0\xAF", 0, 0},
                 {"\xED\xA0\x80", 0, 0},
                 {"\x82", 0, 0},
                 {"", 0, 0}}) {
    Utf8Character character = DecodeUtf8(c.text);
    EXPECT_EQ(character.length, c.length) << testing::PrintToString(c.text);
    if (c.length != 0) {
      EXPECT_EQ(character.code, c.code) << testing::PrintToString(c.text);
    }
  }
}

TEST(HasNonAsciiByte, FindsAHighByteAnywhereBothWays) {
  for (auto has_non_ascii : {HasNonAsciiByte, HasNonAsciiBytePlain}) {
    for (std::size_t size : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 20u, 27u, 47u, 64u}) {
      std::string text(size, 'a');
      EXPECT_FALSE(has_non_ascii(text)) << size;
      for (std::size_t at = 0; at < size; ++at) {
        std::string marked = text;
        marked[at] = '\x80';
        EXPECT_TRUE(has_non_ascii(marked)) << at << " of " << size;
        EXPECT_FALSE(has_non_ascii(std::string_view(marked).substr(0, at))) << at << " of " << size;
      }
    }
  }
}

TEST(WholeUtf8Length, EndsBeforeACharacterWhoseLastBytesAreStillToCome) {
  struct Case {
    std::string_view piece;
    std::size_t whole;
  };
  for (Case c : {Case{"", 0},
                 {"abc", 3},
                 {"a\xC3\xA9", 3},      // e acute, whole
                 {"a\xC3", 1},          // and its lead alone
                 {"a\xE0\xA4\x85", 4},  // Devanagari A: a lead of E0 takes three bytes
                 {"a\xE0\xA4", 1},
                 {"a\xE2\x82\xAC", 4},  // the euro sign
                 {"a\xE2\x82", 1},
                 {"a\xF0\x9F\x98\x80", 5},  // beyond the basic plane
                 {"a\xF0\x9F\x98", 1},
                 {"\x82t\x84", 3},            // code page 437 bytes, handed on as they are
                 {"\x80\x80\x80\x80", 4}}) {  // no lead among the last four
    EXPECT_EQ(WholeUtf8Length(c.piece), c.whole) << c.piece;
  }
}

// A character is counted only whole and only within the text: cut short at the text's end,
// with the bytes behind the view that would complete it, it is no such character.
TEST(UnshownCharacterLength, CountsOnlyAWholeCharacterWithinTheText) {
  struct Case {
    std::string_view text;
    std::size_t at;
    std::size_t length;
  };
  for (Case c : {Case{"a\xE2\x80\xAE", 1, 3},
                 {"a\xE2\x80\xAE", 0, 0},
                 {std::string_view("\xE2\x80\xAE").substr(0, 2), 0, 0},
                 {std::string_view("\xEF\xBB\xBF").substr(0, 2), 0, 0},
                 {std::string_view("\xC2\x85").substr(0, 1), 0, 0},
                 {"\xC2\x85", 0, 2},
                 {"\xC2\xA0", 0, 0},
                 {"\xC2\x41", 0, 0}}) {  // no UTF-8: a lead before a character of its own
    EXPECT_EQ(UnshownCharacterLength(c.text, c.at), c.length)
        << testing::PrintToString(c.text) << " at " << c.at;
  }
}

}  // namespace
}  // namespace asc2grp
