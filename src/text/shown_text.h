#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "text/utf8.h"

namespace asc2grp {

// A byte that a terminal acts on rather than shows: below 0x20, and DEL.
[[nodiscard]] constexpr bool IsControlByte(char c) {
  auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

// How the table shows the byte `c` of a text, so that every shown text reads one way: a
// control character as \xHH, a backslash as \\, any other character as its UTF-8 form
// from code page 437, or as it is when the text is UTF-8 already. `room` holds the shown
// form where it is made up.
[[nodiscard]] std::string_view ShownCharacter(char c, bool utf8_already, std::array<char, 4>& room);

// The byte `c` as \xHH, as ShownCharacter shows a control character.
[[nodiscard]] std::string_view EscapedByte(char c, std::array<char, 4>& room);

// A file name shown as ShowName has it, or, when `keep_bytes`, as ShowRawName has it.
template <typename Put>
void ShowNameAs(std::string_view name, bool keep_bytes, Put put) {
  // A name of printable ASCII without a backslash, as every group file name the converter
  // makes is, shows each byte as it is: one piece, with no look at each character.
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return !IsControlByte(c) && static_cast<unsigned char>(c) < 0x80 && c != '\\';
      })) {
    put(name);
    return;
  }
  const bool utf8 = IsWellFormedUtf8(name);
  std::array<char, 4> room;
  for (std::size_t at = 0; at < name.size();) {
    // A character of UTF-8 that a terminal acts on, or that turns or hides the text around
    // it, is shown as \xHH of each of its bytes: the name reads as it is, and so does the
    // line it stands in.
    if (std::size_t unshown = utf8 ? UnshownCharacterLength(name, at) : 0; unshown != 0) {
      for (const std::size_t end = at + unshown; at < end; ++at) put(EscapedByte(name[at], room));
      continue;
    }
    put(ShownCharacter(name[at], utf8 || keep_bytes, room));
    ++at;
  }
}

// A file name as the table shows it, handed to `put` a piece at a time: UTF-8 when it is
// that already, as the names typed on today's systems are, and code page 437 otherwise,
// as the converter makes them from accented letters; each byte as ShownCharacter has it,
// and in UTF-8 each byte of a character UnshownCharacterLength counts as \xHH. No line
// end, terminal control sequence, bidirectional control or invisible character is left in
// it.
template <typename Put>
void ShowName(std::string_view name, Put put) {
  ShowNameAs(name, false, put);
}

// A file name as --raw shows it beside the columns' bytes: what ShowName escapes is
// escaped the same way, and every other byte is kept as it is, as the columns' are.
template <typename Put>
void ShowRawName(std::string_view name, Put put) {
  ShowNameAs(name, true, put);
}

}  // namespace asc2grp
