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

// True when the UTF-8 `text` holds at `at` one of the control characters U+0080 to U+009F:
// C2, then 80 to 9F. A terminal acts on them as on those below U+0020.
[[nodiscard]] inline bool IsC1ControlAt(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '\xC2' &&
         static_cast<unsigned char>(text[at + 1]) < 0xA0;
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
