#include "text/text_helpers.h"

#include <array>
#include <cstdint>

namespace asc2grp {
namespace {

// The capitals of code page 437's accented small letters, 0x81 to 0xA7. The codes in the
// range that are capitals or signs already map to themselves.
constexpr std::uint8_t AccentedFirst = 0x81;
constexpr std::array<std::uint8_t, 0xA7 - 0x81 + 1> AccentedCapitals = {
    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80,  // 81 u-umlaut .. 87 c-cedilla
    0x45, 0x45, 0x45, 0x49, 0x49, 0x49,        // 88 e-circumflex .. 8D i-grave
    0x8E, 0x8F, 0x90, 0x92, 0x92,              // 8E..90 capitals, 91 ae, 92 AE
    0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59,        // 93 o-circumflex .. 98 y-umlaut
    0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // 99..9F capitals and currency signs
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,        // A0 a-acute .. A4 n-tilde, A5 N-tilde
    0x41, 0x4F,                                // A6, A7 ordinal indicators
};

constexpr std::array<char, 256> UpperTable = [] {
  std::array<char, 256> table{};
  for (unsigned code = 0; code < 256; ++code) {
    unsigned upper = code;
    if (code >= 'a' && code <= 'z') {
      upper = code - 0x20;
    } else if (code >= AccentedFirst && code < AccentedFirst + AccentedCapitals.size()) {
      upper = AccentedCapitals[code - AccentedFirst];
    }
    table[code] = static_cast<char>(upper);
  }
  return table;
}();

}  // namespace

char UpperChar(char c) { return UpperTable[static_cast<unsigned char>(c)]; }

}  // namespace asc2grp
