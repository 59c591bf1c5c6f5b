#pragma once

#include <string_view>

namespace asc2grp {

// The UTF-8 form of a code page 437 character, for showing group files on today's
// terminals. Codes below 0x80 are ASCII and come back as they are.
[[nodiscard]] std::string_view Utf8OfCodePage437(char c);

}  // namespace asc2grp
