#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/bounded_text.h"

namespace asc2grp {

// For trimming, a blank is any code 0x20 or below: the blank itself, tab, CR, LF, NUL
// and every other control character.
[[nodiscard]] constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The part of `text` between its leading and trailing blanks; blanks between other
// characters stay.
[[nodiscard]] inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t end = text.size();
  // Columns are mostly padded with plain blanks: count those eight bytes at a time. The
  // last bytes of the text are the most significant ones of a little-endian word.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t EightBlanks = 0x2020202020202020;
    while (end >= sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + end - sizeof word, sizeof word);
      auto blanks = static_cast<std::size_t>(std::countl_zero(word ^ EightBlanks)) / 8;
      end -= blanks;
      if (blanks < sizeof word) break;
    }
  }
  // Control characters, and what the words left over.
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsBlank(text[begin])) ++begin;
  return {text.data() + begin, end - begin};
}

template <std::size_t N>
[[nodiscard]] BoundedText<N> TrimBlanks(const BoundedText<N>& text) {
  return BoundedText<N>(TrimBlanks(text.View()));
}

// `text` filled up on the right with `fill` to `length` characters (at most the text's
// capacity). Padding never shortens: a text already as long is returned as it is.
template <std::size_t N>
[[nodiscard]] BoundedText<N> PadWith(const BoundedText<N>& text, char fill, std::size_t length) {
  BoundedText<N> padded = text;
  for (std::size_t i = text.Length(); i < std::min(length, N); ++i) padded.Append(fill);
  return padded;
}

template <std::size_t N>
[[nodiscard]] BoundedText<N> PadBlanks(const BoundedText<N>& text, std::size_t length) {
  return PadWith(text, ' ', length);
}

// The upper-case form of a code page 437 character: a to z, and the accented small
// letters 0x81 to 0xA7 to their capitals or, where code page 437 has none, to the plain
// capital letter (0x83 a with circumflex becomes A). Every other code stays.
[[nodiscard]] char UpperChar(char c);

template <std::size_t N>
[[nodiscard]] BoundedText<N> UpperText(const BoundedText<N>& text) {
  BoundedText<N> upper;
  for (char c : text.View()) upper.Append(UpperChar(c));
  return upper;
}

}  // namespace asc2grp
