#include "platform/posix_error.h"

#include <cerrno>
#include <cstring>

namespace asc2grp {
namespace {

// A write that stored fewer bytes than it was given: the disk is full.
constexpr ErrorCode DiskFull = 101;

}  // namespace

ErrorCode DosErrorFromErrno(HostError error_number, IoDirection direction) {
  switch (static_cast<int>(error_number)) {
    case 0:
      return 0;
    case ENOENT:
      return 2;  // file not found
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;  // path not found
    case EMFILE:
    case ENFILE:
      return 4;  // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return 5;  // access denied
    case EBADF:
      return 6;  // invalid handle
    case ENOMEM:
      return 8;  // not enough memory
    case EROFS:
      return 150;  // write-protected disk
    case ENXIO:
    case ENODEV:
      return 152;  // drive not ready
    case EPIPE:
      return 160;  // write fault: the reader of a pipe has gone
    case EIO:
      return direction == IoDirection::Reading ? 161 : 160;  // read fault, write fault
    case ENOSPC:
    case EFBIG:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return DiskFull;
    default:
      return 162;  // general failure
  }
}

FailureWords PosixFailureWords(HostError error_number) {
  return FailureWords(std::strerror(static_cast<int>(error_number)));
}

bool IsPosixBrokenPipe(HostError error_number) { return error_number == EPIPE; }

}  // namespace asc2grp
