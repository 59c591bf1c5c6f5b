#include "platform/windows_error.h"

#include "platform/program_codes.h"

namespace asc2grp {
namespace {

// The Win32 codes the mapping names, by their documented numbers, so that the mapping and
// its test build on any host.
constexpr std::uint32_t ErrorSuccess = 0;
constexpr std::uint32_t ErrorSharingViolation = 32;
constexpr std::uint32_t ErrorLockViolation = 33;
constexpr std::uint32_t ErrorHandleEof = 38;
constexpr std::uint32_t ErrorHandleDiskFull = 39;
constexpr std::uint32_t ErrorWriteProtect = 19;
constexpr std::uint32_t ErrorNotReady = 21;
constexpr std::uint32_t ErrorCrc = 23;
constexpr std::uint32_t ErrorWriteFault = 29;
constexpr std::uint32_t ErrorReadFault = 30;
constexpr std::uint32_t ErrorDiskFull = 112;
constexpr std::uint32_t ErrorBrokenPipe = 109;
constexpr std::uint32_t ErrorNoData = 232;
constexpr std::uint32_t ErrorPipeNotConnected = 233;
constexpr std::uint32_t ErrorCantResolveFilename = 1921;
constexpr std::uint32_t ErrorOperationAborted = 995;

constexpr ErrorCode DiskFull = 101;
constexpr ErrorCode WriteFault = 160;
constexpr ErrorCode ReadFault = 161;
constexpr ErrorCode GeneralFailure = 162;

}  // namespace

ErrorCode DosErrorFromWin32(std::uint32_t error, IoDirection direction) {
  const ErrorCode device_fault = direction == IoDirection::Reading ? ReadFault : WriteFault;
  switch (error) {
    case ErrorSuccess:
      return 0;
    case ErrorCantResolveFilename:
      return 3;  // path not found: links that go round in a loop
    case ErrorSharingViolation:
    case ErrorLockViolation:
      return 5;  // access denied
    case ErrorWriteProtect:
      return 150;
    case ErrorNotReady:
      return 152;
    case ErrorCrc:
    case ErrorReadFault:
      return ReadFault;
    case ErrorWriteFault:
      return WriteFault;
    case ErrorDiskFull:
    case ErrorHandleDiskFull:
      return DiskFull;
    case ErrorBrokenPipe:
    case ErrorNoData:
    case ErrorPipeNotConnected:
      return device_fault;  // the other end of a pipe has gone
    default:
      break;
  }
  // 1 to 20 are DOS numbers already; a larger code keeps its own number where the report's
  // four columns hold it, unless it is one of the program's own codes, which a report must
  // not be taken for (Windows numbers tape errors there), or one the program gives a
  // meaning of its own: 101 disk full and the device faults 150 to 162.
  if (error >= static_cast<std::uint32_t>(FirstProgramCode) &&
      error <= static_cast<std::uint32_t>(LastProgramCode)) {
    return GeneralFailure;
  }
  if (error == DiskFull || (error >= 150 && error <= GeneralFailure)) return GeneralFailure;
  if (error <= 9999) return static_cast<ErrorCode>(error);
  return GeneralFailure;
}

bool IsBrokenPipeWin32(std::uint32_t error) {
  return error == ErrorBrokenPipe || error == ErrorNoData || error == ErrorPipeNotConnected;
}

bool IsEndOfInputWin32(std::uint32_t error) {
  return error == ErrorBrokenPipe || error == ErrorHandleEof;
}

bool IsConsoleReadCutWin32(std::uint32_t count, std::uint32_t error) {
  return count == 0 && error == ErrorOperationAborted;
}

}  // namespace asc2grp
