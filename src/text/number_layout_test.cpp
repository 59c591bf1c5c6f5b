/*
 * Checks LayOutNumber on widths, fills, bases and signs, comparing exactly the characters it says
 * it used.
 */
#include "text/number_layout.h"

#include <gtest/gtest.h>

#include <string_view>

namespace asc2grp {
namespace {

TEST(LayOutNumber, RightAlignsTheDigitsInTheFieldOrGivesThemAlone) {
  struct Case {
    std::int64_t value;
    NumberLayout layout;
    std::string_view laid;
  };
  // Layout members left out keep their defaults: base 10, filled with blanks. INT64_MIN has no
  // positive counterpart in 64 signed bits. A width of 40 is cut to 32, so 31 blanks precede the
  // 7.
  for (Case c : {Case{3, {2}, " 3"},
                 {99, {2}, "99"},
                 {12345, {2}, "12345"},
                 {0, {}, "0"},
                 {-5, {4}, "  -5"},
                 {6, {3, 10, '0'}, "006"},
                 {1099, {3, 10, '0'}, "1099"},
                 {0xAB, {4, 16, '0'}, "00AB"},
                 {0x7F, {2, 16, '0'}, "7F"},
                 {0x1234F, {4, 16, '0'}, "1234F"},
                 {INT64_MIN, {}, "-9223372036854775808"},
                 {7, {40}, std::string_view("                               7")}}) {
    std::array<char, MaxNumberLength> out;
    std::size_t length = LayOutNumber(c.value, c.layout, out);
    EXPECT_EQ(std::string_view(out.data(), length), c.laid) << c.value;
  }
}

}  // namespace
}  // namespace asc2grp
