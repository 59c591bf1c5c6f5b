#pragma once

#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// POSIX: "/" leads into another folder and a NUL ends a name; no file name is a device.
extern const FileNameRules PosixFileNameRules;

// Windows: the backslash and "/" lead into another folder, ":" to another drive or to a
// stream of the file, a NUL ends the name. COM1 to COM9 and LPT1 to LPT9 are ports,
// whatever their case and whatever extension follows.
extern const FileNameRules WindowsFileNameRules;

}  // namespace asc2grp
