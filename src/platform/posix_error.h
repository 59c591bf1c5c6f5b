#pragma once

#include "platform/platform.h"

namespace asc2grp {

// The one place where a POSIX error number becomes the DOS code the program reports.
// The direction tells a failing read (161) from a failing write (160) on a device error.
[[nodiscard]] ErrorCode DosErrorFromErrno(int error_number, IoDirection direction);

}  // namespace asc2grp
