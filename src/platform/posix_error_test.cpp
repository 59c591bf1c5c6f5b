#include "platform/posix_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace asc2grp {
namespace {

TEST(DosErrorFromErrno, MapsHostErrorsToDosCodes) {
  struct Case {
    HostError error_number;
    ErrorCode reading, writing;
  };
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

}  // namespace
}  // namespace asc2grp
