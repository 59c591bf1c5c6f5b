#pragma once

#include "text/bounded_text.h"

namespace asc2grp {

// The two answers: all the configuration a run has. The name of the ASCII input file
// is cut to 12 characters and the group identifier to 5; both stay as typed otherwise.
using AsciiInputName = BoundedText<12>;
using GroupId = BoundedText<5>;

// How the list's characters are written: code page 437 bytes, as the group files hold
// them, or UTF-8, as today's editors save text (asc2grp --utf8).
enum class ListEncoding { CodePage437, Utf8 };

}  // namespace asc2grp
