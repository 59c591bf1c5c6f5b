#pragma once

#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// The page's host reports a failure by the number Linux gives it (2 no such file, 21 a
// folder, 32 a reader gone, ...), whatever the numbers of the C library the program is
// compiled with: the page's folder and the node runner, which hands on what node's own
// calls report, speak the same numbers.
namespace web_host {
constexpr int NoSuchFile = 2;
constexpr int InputOutput = 5;
constexpr int BadHandle = 9;
constexpr int OutOfMemory = 12;
constexpr int Exists = 17;
constexpr int NotAFolder = 20;
constexpr int IsAFolder = 21;
constexpr int NoSpace = 28;
constexpr int BrokenPipe = 32;
constexpr int NameTooLong = 36;
}  // namespace web_host

// The one place where a failure the page's host reports becomes the DOS code the program
// reports, as on POSIX: the direction tells a failing read (161) from a failing write
// (160) on a device error; a number it does not know is a general failure (162).
[[nodiscard]] ErrorCode DosErrorFromWebHost(int host_error, IoDirection direction);

// The host's words for `host_error`, as the C library of a Linux machine says them, so that
// grpview's messages read the same in the page as on Linux.
[[nodiscard]] std::string_view WebHostReason(int host_error);

}  // namespace asc2grp
