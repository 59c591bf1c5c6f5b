#include "text/utf8.h"

#include <gtest/gtest.h>

namespace asc2grp {
namespace {

TEST(IsWellFormedUtf8, TakesShortestFormsOnlyAndNothingPastTheLastCode) {
  struct Case {
    std::string_view text;
    bool well_formed;
  };
  for (Case c : {Case{"", true},
                 {"AB0.GRP", true},
                 {"M\xC3\xBCller", true},              // u with diaeresis
                 {"\xE2\x82\xAC", true},               // the euro sign
                 {"\xF0\x9F\x98\x80", true},           // beyond the basic plane
                 {"\xF4\x8F\xBF\xBF", true},           // the last code there is
                 {"\x90" "0.GRP", false},             // code page 437's capital E acute
                 {"\x82t\x84", false},                 // code page 437 small letters
                 {"\xC3", false},                      // cut short
                 {"\xE2\x82", false},                  // cut short
                 {"\xC0\xAF", false},                  // an overlong slash
                 {"\xE0\x80\xAF", false},              // overlong in three bytes
                 {"\xED\xA0\x80", false},              // a surrogate half
                 {"\xF4\x90\x80\x80", false},          // past U+10FFFF
                 {"\xF5\x80\x80\x80", false},
                 {"\xC3\x28", false},                  // a lead without its continuation
                 {"\x80", false}}) {                   // a continuation alone
    EXPECT_EQ(IsWellFormedUtf8(c.text), c.well_formed) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace asc2grp
