/*
 * Turns single bytes into a form that can be shown, either from fixed storage or built in the
 * caller's `room`.
 */
#include "text/shown_text.h"

#include "text/code_page_437.h"

namespace asc2grp {

std::string_view EscapedByte(char c, std::array<char, 4>& room) {
  constexpr char HexDigits[] = "0123456789ABCDEF";
  auto code = static_cast<unsigned char>(c);
  room = {'\\', 'x', HexDigits[code >> 4], HexDigits[code & 0xF]};
  return {room.data(), room.size()};
}

std::string_view ShownCharacter(char c, bool utf8_already, std::array<char, 4>& room) {
  // Control bytes are tested first, so they are escaped in UTF-8 text too: 0x1B becomes \x1B.
  if (IsControlByte(c)) return EscapedByte(c, room);
  if (c == '\\') return "\\\\";
  if (!utf8_already) return Utf8OfCodePage437(c);
  room[0] = c;
  return {room.data(), 1};
}

}  // namespace asc2grp
