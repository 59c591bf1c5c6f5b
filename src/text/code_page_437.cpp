/*
 * Translates between code page 437 bytes, Unicode characters and UTF-8 by table lookup. UpperHalf
 * is the one source: the UTF-8 forms and the sorted table for the way back are both computed from
 * it at compile time, so a change there reaches all three functions. Bytes below 0x80 are ASCII
 * and are not in it.
 */
#include "text/code_page_437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace asc2grp {
namespace {

// Code page 437 from 0x80 to 0xFF. 0xFF is the no-break space.
constexpr std::array<char32_t, 128> UpperHalf = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // A0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // B0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // C0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // D0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // E0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00a0',  // F0
};

// Every byte's UTF-8 form, at most 3 bytes for the characters of code page 437, with its
// length in the last byte.
constexpr std::array<std::array<char, 4>, 256> Utf8Forms = [] {
  std::array<std::array<char, 4>, 256> forms{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    char32_t code = byte < 0x80 ? char32_t{byte} : UpperHalf[byte - 0x80];
    std::array<char, 4>& form = forms[byte];
    if (code < 0x80) {
      form = {static_cast<char>(code), 0, 0, 1};
    } else if (code < 0x800) {
      // U+00C9 gives 0xC0 | 3 = C3, then 0x80 | 9 = 89.
      form = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F)), 0, 2};
    } else {
      // U+2502 gives E2, 94, 82: its top four bits, then six and six.
      form = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F)), 3};
    }
  }
  return forms;
}();

// The upper half again, sorted by Unicode character, for the way back.
constexpr std::array<std::pair<char32_t, unsigned char>, 128> ByUnicode = [] {
  std::array<std::pair<char32_t, unsigned char>, 128> pairs{};
  for (unsigned i = 0; i < 128; ++i)
    pairs[i] = {UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
  // Pairs compare by character first, the order that the binary search in CodePage437OfUnicode
  // relies on.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}();

}  // namespace

char32_t UnicodeOfCodePage437(char c) {
  // A plain char may be signed, and 0x90 would then be a negative index.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 ? char32_t{byte} : UpperHalf[byte - 0x80];
}

std::string_view Utf8OfCodePage437(char c) {
  const std::array<char, 4>& form = Utf8Forms[static_cast<unsigned char>(c)];
  // The view points into the static table, so it stays valid; the stored length lets the NUL byte
  // come back as one character.
  return {form.data(), static_cast<std::size_t>(form[3])};
}

int CodePage437OfUnicode(char32_t code) {
  if (code < 0x80) return static_cast<int>(code);
  // Byte 0 sorts before every stored byte, so the search lands on the character's own pair if
  // there is one.
  auto found = std::lower_bound(ByUnicode.begin(), ByUnicode.end(),
                                std::pair{code, static_cast<unsigned char>(0)});
  // A lacking character lands on the next greater one, or on the end, hence the check for
  // equality.
  return found != ByUnicode.end() && found->first == code ? found->second : -1;
}

}  // namespace asc2grp
