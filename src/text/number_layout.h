#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace asc2grp {

// How a number is laid out: its digits in `base` (10, or 16 with upper-case letters),
// right-aligned in a field of `width` characters filled with `fill` on the left. A width
// of 0, or one too small, gives the digits alone.
struct NumberLayout {
  std::size_t width = 0;
  unsigned base = 10;
  char fill = ' ';
};

// The most characters a laid-out number takes: a wider field is cut to this.
constexpr std::size_t MaxNumberLength = 32;

// Lays `value` into the start of `out` (at least MaxNumberLength characters) as `layout`
// says, a minus sign before the digits of a negative value, and returns the characters
// used. The one way every number the programs show is written: counters, reports, stop
// lines, file names and the viewer's offsets.
constexpr std::size_t LayOutNumber(std::int64_t value, NumberLayout layout, std::span<char> out) {
  constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  const unsigned base = layout.base >= 2 && layout.base <= 16 ? layout.base : 10;
  // The digits, last first: at most 64 of them in base 2, and the sign.
  std::array<char, 65> reversed{};
  std::size_t count = 0;
  std::uint64_t magnitude =
      value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    reversed[count++] = Digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  if (value < 0) reversed[count++] = '-';
  count = std::min(count, MaxNumberLength);
  std::size_t width = std::min(layout.width, MaxNumberLength);
  std::size_t fill = width > count ? width - count : 0;
  for (std::size_t i = 0; i < fill; ++i) out[i] = layout.fill;
  for (std::size_t i = 0; i < count; ++i) out[fill + i] = reversed[count - 1 - i];
  return fill + count;
}

}  // namespace asc2grp
