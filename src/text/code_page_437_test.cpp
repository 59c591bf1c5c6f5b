/*
 * Checks the three lookups against each other and against known characters, first on chosen bytes
 * and then on all 256 there and back.
 */
#include "text/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

namespace asc2grp {
namespace {

TEST(CodePage437, ReadsTheTableBothWays) {
  struct Case {
    unsigned char byte;
    char32_t code;
    std::string_view utf8;
  };
  // The cases cover UTF-8 forms of one, two and three bytes, and both ends of the upper half, near
  // 0x80 and at 0xFF.
  for (Case c : {Case{'A', U'A', "A"},
                 {0x0D, U'\r', "\r"},
                 {0x7F, U'\x7F', "\x7F"},
                 {0x81, U'ü', "\xC3\xBC"},
                 {0x90, U'É', "\xC3\x89"},
                 {0x9E, U'₧', "\xE2\x82\xA7"},
                 {0xB3, U'│', "\xE2\x94\x82"},
                 {0xE1, U'ß', "\xC3\x9F"},
                 {0xFF, U'\u00A0', "\xC2\xA0"}}) {
    EXPECT_EQ(UnicodeOfCodePage437(static_cast<char>(c.byte)), c.code) << int{c.byte};
    EXPECT_EQ(Utf8OfCodePage437(static_cast<char>(c.byte)), c.utf8) << int{c.byte};
    EXPECT_EQ(CodePage437OfUnicode(c.code), c.byte) << int{c.byte};
  }
  // U+0080 is here a Unicode control character, not the byte 0x80, which stands for U+00C7.
  for (char32_t lacking : {U'€', U'Œ', U'\u2028', U'\U0001F600', char32_t{0x80}, char32_t{0xA9}}) {
    EXPECT_EQ(CodePage437OfUnicode(lacking), -1) << static_cast<unsigned>(lacking);
  }
}

TEST(CodePage437, EveryByteComesBackFromItsCharacter) {
  std::set<char32_t> seen;
  for (unsigned byte = 0; byte < 256; ++byte) {
    char32_t code = UnicodeOfCodePage437(static_cast<char>(byte));
    // Inserting fails on a character already seen; two bytes sharing one could not both come back.
    EXPECT_TRUE(seen.insert(code).second) << "two bytes for one character at " << byte;
    EXPECT_EQ(CodePage437OfUnicode(code), static_cast<int>(byte)) << byte;
  }
}

}  // namespace
}  // namespace asc2grp
