#pragma once

#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// POSIX: "/" leads into another folder and a NUL ends a name; no file name is a device.
extern const FileNameRules PosixFileNameRules;

// Windows: the backslash and "/" lead into another folder, ":" to another drive or to a
// stream of the file, a NUL ends the name. A name whose part before its first dot, blanks
// at its end dropped, is CON, PRN, AUX, NUL, COM0 to COM9 or LPT0 to LPT9 (or COM or LPT
// with a superscript digit) is that device, whatever its case and whatever follows. The
// shell hands * and ? to a program as typed, and /? asks a command for its help. DOS
// keeps these rules too.
extern const FileNameRules WindowsFileNameRules;

}  // namespace asc2grp
