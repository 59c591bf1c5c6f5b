#include "platform/web_error.h"

#include <gtest/gtest.h>

namespace asc2grp {
namespace {

// The page's host speaks Linux's numbers whatever the C library the test is built with: the
// numbers are spelled out here, not taken from <cerrno>.
TEST(DosErrorFromWebHost, MapsHostFailuresToDosCodesAsPosixDoes) {
  struct Case {
    int host_error;
    ErrorCode reading, writing;
  };
  for (Case c : {Case{0, 0, 0},
                 {2, 2, 2},
                 {20, 3, 3},
                 {36, 3, 3},
                 {40, 3, 3},
                 {1, 5, 5},
                 {13, 5, 5},
                 {21, 5, 5},
                 {9, 6, 6},
                 {12, 8, 8},
                 {30, 150, 150},
                 {6, 152, 152},
                 {5, 161, 160},
                 {28, 101, 101},
                 {27, 101, 101},
                 {122, 101, 101},
                 {32, 160, 160},
                 {22, 162, 162},
                 {-1, 162, 162}}) {
    EXPECT_EQ(DosErrorFromWebHost(c.host_error, IoDirection::Reading), c.reading) << c.host_error;
    EXPECT_EQ(DosErrorFromWebHost(c.host_error, IoDirection::Writing), c.writing) << c.host_error;
  }
}

TEST(WebHostReason, SaysWhatLinuxSays) {
  EXPECT_EQ(WebHostReason(2), "No such file or directory");
  EXPECT_EQ(WebHostReason(28), "No space left on device");
  EXPECT_EQ(WebHostReason(32), "Broken pipe");
  EXPECT_EQ(WebHostReason(21), "Is a directory");
  EXPECT_EQ(WebHostReason(22), "Unknown error");
}

}  // namespace
}  // namespace asc2grp
