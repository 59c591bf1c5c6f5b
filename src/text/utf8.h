#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace asc2grp {

// The character that `text` starts with and the bytes it takes; a length of 0 when `text`
// does not start with a well-formed UTF-8 character: a character in its shortest form, no
// surrogate half, nothing above U+10FFFF.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};
[[nodiscard]] Utf8Character DecodeUtf8(std::string_view text);

// True when `text` is well-formed UTF-8 from end to end. Code page 437 bytes from 0x80 on
// almost never are, which is how a name or a column tells which of the two it is.
[[nodiscard]] bool IsWellFormedUtf8(std::string_view text);

// How much of `piece`, UTF-8 handed on in pieces, ends on a whole character: all of it, or
// up to the lead byte of a character whose last bytes are still to come. Bytes with no
// lead byte among the last four are not UTF-8 at all, and are all of it.
[[nodiscard]] std::size_t WholeUtf8Length(std::string_view piece);

// How many bytes of the UTF-8 `text` at `at` (before its end) make a character that acts
// on the text around it rather than being seen: 2 for the control characters U+0080 to
// U+009F (C2, then 80 to 9F), which a terminal acts on as on those below U+0020; 3 for the
// bidirectional controls U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, which turn
// the text after them around, and for the invisible U+200B to U+200D, U+2060 and U+FEFF,
// which hide where they stand. 0 for any other character: for nearly every one the check
// is of its first byte, as a name is shown a character at a time.
[[nodiscard]] inline std::size_t UnshownCharacterLength(std::string_view text, std::size_t at) {
  const std::size_t left = text.size() - at;
  const char lead = text[at];
  if (lead != '\xC2' && lead != '\xE2' && lead != '\xEF') return 0;
  const auto second = left >= 2 ? static_cast<unsigned char>(text[at + 1]) : 0u;
  if (lead == '\xC2') return second >= 0x80 && second < 0xA0 ? 2 : 0;
  if (left < 3) return 0;
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if (lead == '\xEF') return second == 0xBB && third == 0xBF ? 3 : 0;
  if (second == 0x80)
    return (third >= 0x8B && third <= 0x8F) || (third >= 0xAA && third <= 0xAE) ? 3 : 0;
  if (second == 0x81) return third == 0xA0 || (third >= 0xA6 && third <= 0xA9) ? 3 : 0;
  return 0;
}

// True when a byte of `text` is 0x80 or above: it is neither ASCII nor, so, the same in
// code page 437 and in UTF-8. The way for any processor: eight bytes at a time, the last
// eight overlapping those before them.
[[nodiscard]] inline bool HasNonAsciiBytePlain(std::string_view text) {
  constexpr std::uint64_t HighBits = 0x8080808080808080u;
  const char* bytes = text.data();
  const std::size_t size = text.size();
  if (size < sizeof(std::uint64_t)) {
    unsigned seen = 0;
    for (std::size_t at = 0; at < size; ++at) seen |= static_cast<unsigned char>(bytes[at]);
    return (seen & 0x80u) != 0;
  }
  std::uint64_t seen = 0, word = 0;
  for (std::size_t at = 0; at + sizeof word <= size; at += sizeof word) {
    std::memcpy(&word, bytes + at, sizeof word);
    seen |= word;
  }
  std::memcpy(&word, bytes + size - sizeof word, sizeof word);
  return ((seen | word) & HighBits) != 0;
}

// The same, sixteen bytes at a time where the processor has SSE2: every line of a list is
// looked at.
[[nodiscard]] inline bool HasNonAsciiByte(std::string_view text) {
#if defined(__SSE2__)
  const char* bytes = text.data();
  const std::size_t size = text.size();
  // The top bit of each byte is what movemask gathers.
  if (size >= 16) {
    __m128i seen = _mm_setzero_si128();
    for (std::size_t at = 0; at + 16 <= size; at += 16) {
      seen = _mm_or_si128(seen, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
    }
    seen = _mm_or_si128(seen, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size - 16)));
    return _mm_movemask_epi8(seen) != 0;
  }
#endif
  return HasNonAsciiBytePlain(text);
}

}  // namespace asc2grp
