/*
 * Checks the errno mapping from two sides: against a table of expected DOS codes, and on Linux
 * against the web host's separate mapping and wording, number by number.
 */
#include "platform/posix_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/web_error.h"

namespace asc2grp {
namespace {

TEST(DosErrorFromErrno, MapsHostErrorsToDosCodes) {
  struct Case {
    HostError error_number;
    ErrorCode reading, writing;
  };
  // EIO is the one row whose code depends on the direction; EPIPE stays a write fault even for a
  // read. EINVAL has no case in the switch and so exercises its default, 162.
  for (Case c : {Case{0, 0, 0},     {ENOENT, 2, 2},     {ENOTDIR, 3, 3},   {ENAMETOOLONG, 3, 3},
                 {ELOOP, 3, 3},     {EMFILE, 4, 4},     {ENFILE, 4, 4},    {EACCES, 5, 5},
                 {EPERM, 5, 5},     {EISDIR, 5, 5},     {ETXTBSY, 5, 5},   {EBADF, 6, 6},
                 {ENOMEM, 8, 8},    {EROFS, 150, 150},  {ENXIO, 152, 152}, {ENODEV, 152, 152},
                 {EIO, 161, 160},   {ENOSPC, 101, 101}, {EFBIG, 101, 101}, {EDQUOT, 101, 101},
                 {EPIPE, 160, 160}, {EINVAL, 162, 162}}) {
    EXPECT_EQ(DosErrorFromErrno(c.error_number, IoDirection::Reading), c.reading) << c.error_number;
    EXPECT_EQ(DosErrorFromErrno(c.error_number, IoDirection::Writing), c.writing) << c.error_number;
  }
}

// The page's host speaks Linux's numbers: on Linux they are this C library's own, and the
// page maps and words each as the POSIX platform does.
TEST(DosErrorFromWebHost, AgreesWithThePosixMappingOnLinux) {
#if defined(__linux__)
  // Starts at 0, so success must agree too, and runs through numbers neither table may name, which
  // must then give the same fallback.
  for (int number = 0; number < 140; ++number) {
    auto host_error = static_cast<HostError>(number);
    for (IoDirection direction : {IoDirection::Reading, IoDirection::Writing}) {
      EXPECT_EQ(DosErrorFromWebHost(number, direction), DosErrorFromErrno(host_error, direction))
          << number;
    }
    // Words are compared just where the number has a DOS code of its own; 0 maps to 0, so its text
    // is compared as well.
    if (DosErrorFromWebHost(number, IoDirection::Reading) != 162) {
      EXPECT_EQ(WebHostReason(number), PosixFailureWords(host_error).View()) << number;
    }
  }
#else
  GTEST_SKIP() << "the page's numbers are Linux's";
#endif
}

}  // namespace
}  // namespace asc2grp
