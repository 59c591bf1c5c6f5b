#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace asc2grp {

// The one place where a Win32 error code becomes the DOS code the program reports. Most
// of them are DOS numbers already; a device fault is a read fault (161) or a write fault
// (160) by the direction, and any other code keeps its own number where it fits.
[[nodiscard]] ErrorCode DosErrorFromWin32(std::uint32_t error, IoDirection direction);

// True when the Win32 code `error` of a failed write says that the other end of the pipe
// has gone.
[[nodiscard]] bool IsBrokenPipeWin32(std::uint32_t error);

// True when the Win32 code `error` of a failed read says that the input has ended: the
// writer of a pipe has closed it, as a list piped into the program ends, or a file was
// read at its end. Such a read is the end of the file, as a count of 0 is on POSIX.
[[nodiscard]] bool IsEndOfInputWin32(std::uint32_t error);

// True when a read of the console that succeeded with `count` characters and left the
// Win32 code `error` was cut short by Ctrl-C or Ctrl-Break: nothing was typed and nothing
// ended, so the read is made again, while the event's handler ends the process. Taken for
// the end of the input, it would end a typed list "succesfully" after a Ctrl-C.
[[nodiscard]] bool IsConsoleReadCutWin32(std::uint32_t count, std::uint32_t error);

}  // namespace asc2grp
