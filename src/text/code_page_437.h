#pragma once

#include <string_view>

namespace asc2grp {

// Code page 437 and Unicode: one table, read both ways. The codes 0x00 to 0x7F are ASCII
// and stand for themselves, control characters included; 0x80 to 0xFF are the accented
// letters, signs and box drawing of code page 437.

// The Unicode character that the code page 437 byte `c` stands for.
[[nodiscard]] char32_t UnicodeOfCodePage437(char c);

// The UTF-8 form of a code page 437 character, for showing group files on today's
// terminals. Codes below 0x80 are ASCII and come back as they are.
[[nodiscard]] std::string_view Utf8OfCodePage437(char c);

// The code page 437 byte that stands for the Unicode character `code`, or -1 when code
// page 437 has no such character (the euro sign, say).
[[nodiscard]] int CodePage437OfUnicode(char32_t code);

}  // namespace asc2grp
