#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/bounded_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// True when every byte of `text` is from 0x20 to 0x7F: ASCII with no control character.
// Such a text's blanks are all plain blanks, and it holds no byte that code page 437 and
// UTF-8 read apart. Eight bytes at a time, the last eight overlapping those before them:
// a byte below 0x20 borrows into its top bit when 0x20 is taken from it, and nothing
// borrows from a byte of 0x20 or above, so a word shows a top bit exactly when it holds
// such a byte or one of 0x80 and above.
[[nodiscard]] inline bool IsPlainAsciiPlain(std::string_view text) {
  constexpr std::uint64_t EightBlanks = 0x2020202020202020u;
  constexpr std::uint64_t HighBits = 0x8080808080808080u;
  const char* bytes = text.data();
  const std::size_t size = text.size();
  if (size < sizeof(std::uint64_t)) {
    for (std::size_t at = 0; at < size; ++at) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte < 0x20 || byte >= 0x80) return false;
    }
    return true;
  }
  std::uint64_t seen = 0, word = 0;
  for (std::size_t at = 0; at + sizeof word <= size; at += sizeof word) {
    std::memcpy(&word, bytes + at, sizeof word);
    seen |= (word - EightBlanks) | word;
  }
  std::memcpy(&word, bytes + size - sizeof word, sizeof word);
  seen |= (word - EightBlanks) | word;
  return (seen & HighBits) == 0;
}

// The same, sixteen bytes at a time where the processor has SSE2: the columns of every
// line of a list are looked at. Compared as signed bytes, those of 0x80 and above are
// below 0x20 too.
[[nodiscard]] inline bool IsPlainAscii(std::string_view text) {
#if defined(__SSE2__)
  const char* bytes = text.data();
  const std::size_t size = text.size();
  if (size >= 16) {
    const __m128i blanks = _mm_set1_epi8(0x20);
    auto below_blank = [blanks](const char* from) {
      return _mm_cmplt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), blanks);
    };
    __m128i below = below_blank(bytes + size - 16);
    for (std::size_t at = 0; at + 16 <= size; at += 16) {
      below = _mm_or_si128(below, below_blank(bytes + at));
    }
    return _mm_movemask_epi8(below) == 0;
  }
#endif
  return IsPlainAsciiPlain(text);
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
