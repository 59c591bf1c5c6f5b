#include "text/utf8.h"

namespace asc2grp {

Utf8Character DecodeUtf8(std::string_view text) {
  if (text.empty()) return {};
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  // The length of the sequence, the bits its lead holds, and the range its second byte
  // must lie in: the narrower ranges are those that shut out overlong forms, surrogates
  // and codes past U+10FFFF.
  std::size_t length = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {};
    code = code << 6 | (next & 0x3Fu);
  }
  return {code, length};
}

bool IsWellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    Utf8Character character = DecodeUtf8(text);
    if (character.length == 0) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

std::size_t WholeUtf8Length(std::string_view piece) {
  std::size_t lead = piece.size();
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    auto byte = static_cast<unsigned char>(piece[--lead]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: the lead is further back
    std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return piece.size() - lead >= needed ? piece.size() : lead;
  }
  return piece.size();
}

}  // namespace asc2grp
