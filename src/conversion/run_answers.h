#pragma once

#include "text/bounded_text.h"

namespace asc2grp {

// The two answers: all the configuration a run has. The name of the ASCII input file
// is cut to 12 characters and the group identifier to 5; both stay as typed otherwise.
using AsciiInputName = BoundedText<12>;
using GroupId = BoundedText<5>;

// How the list's characters are written: code page 437 bytes, as the group files hold
// them, or UTF-8, as today's editors save text (asc2grp --utf8). A list that begins with a
// UTF-16 byte order mark is UTF-16, low or high byte first, whichever was asked for: the
// reader finds that out itself. Code page 437 is not the first: every line of a list asks
// whether it is, and a value other than 0 is asked in one compare.
enum class ListEncoding { Utf8, CodePage437, Utf16LowByteFirst, Utf16HighByteFirst };

}  // namespace asc2grp
