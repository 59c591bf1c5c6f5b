#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace asc2grp {

// DOS's error numbers are the program's codes already: they pass as they come. A failing
// device is the one exception: the program's critical-error handler fails the call, which
// DOS then answers with 83 (fail on INT 24h); the code is 150 plus the device's own error
// number that the handler was given (150 a write-protected disk, 152 a drive not ready).
constexpr std::uint16_t FailedOnCriticalError = 83;
constexpr ErrorCode FirstDeviceError = 150;

// The host error of a DOS call that failed with `dos_error`, where the last critical error
// named the device's error `device_error` (0 to 12).
[[nodiscard]] HostError HostErrorOfDosCall(std::uint16_t dos_error, std::uint16_t device_error);

// A write that stored fewer bytes than it was given: the disk is full.
constexpr HostError DosDiskFull = 101;

// The code the program reports for a DOS platform's host error: the number itself.
[[nodiscard]] ErrorCode DosErrorCode(HostError host_error, IoDirection direction);

// DOS's words for a host error, as its own messages say them ("File not found").
[[nodiscard]] FailureWords DosFailureWords(HostError host_error);

}  // namespace asc2grp
