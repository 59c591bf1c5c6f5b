#pragma once

#include <string_view>

namespace asc2grp {

// True when `text` is well-formed UTF-8: every character in its shortest form, no
// surrogate halves, nothing above U+10FFFF. Code page 437 bytes from 0x80 on almost never
// are, which is how a name or a column tells which of the two it is.
[[nodiscard]] bool IsWellFormedUtf8(std::string_view text);

}  // namespace asc2grp
