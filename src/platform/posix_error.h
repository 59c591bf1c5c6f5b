#pragma once

#include "platform/platform.h"

namespace asc2grp {

// The one place where a POSIX error number becomes the DOS code the program reports.
// The direction tells a failing read (161) from a failing write (160) on a device error.
[[nodiscard]] ErrorCode DosErrorFromErrno(HostError error_number, IoDirection direction);

// The system's own words for a POSIX error number ("No such file or directory").
[[nodiscard]] FailureWords PosixFailureWords(HostError error_number);

// True when the POSIX error number of a failed write says that the reader of the pipe
// has gone.
[[nodiscard]] bool IsPosixBrokenPipe(HostError error_number);

}  // namespace asc2grp
