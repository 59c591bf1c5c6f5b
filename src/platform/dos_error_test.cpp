/*
 * Follows a failed DOS call's number through HostErrorOfDosCall and then DosErrorCode to the
 * program's code, and checks the words DosFailureWords has for such host errors.
 */
#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <string>

namespace asc2grp {
namespace {

TEST(DosError, NumbersPassAsTheyComeAndAFailedDeviceIsItsOwnErrorAbove150) {
  struct Case {
    std::uint16_t dos_error, device_error;
    ErrorCode code;
  };
  // The device's number counts only beside 83: 3 with device 7 stays 3, while 83 with device 10
  // gives 150 + 10 = 160. Device 200 is above 15, so it is taken as 12 and gives 162.
  for (Case c : {Case{2, 0, 2},
                 {3, 7, 3},
                 {5, 0, 5},
                 {4, 0, 4},
                 {80, 2, 80},
                 // Error 83 is DOS's answer to a call the critical-error handler failed.
                 {83, 0, 150},
                 {83, 2, 152},
                 {83, 10, 160},
                 {83, 11, 161},
                 {83, 12, 162},
                 {83, 15, 165},
                 {83, 200, 162}}) {
    const HostError host = HostErrorOfDosCall(c.dos_error, c.device_error);
    EXPECT_EQ(DosErrorCode(host, IoDirection::Reading), c.code)
        << c.dos_error << " device " << c.device_error;
    // The code must not depend on the direction, which DosErrorCode ignores.
    EXPECT_EQ(DosErrorCode(host, IoDirection::Writing), c.code);
  }
  EXPECT_EQ(DosErrorCode(DosDiskFull, IoDirection::Writing), 101);
}

TEST(DosError, SaysEachFailureInDosWords) {
  struct Case {
    HostError error;
    std::string words;
  };
  // 99 has no entry in the table of known errors, so it takes the fallback that spells out the
  // number.
  for (const Case& c : {Case{2, "File not found"},
                        {3, "Path not found"},
                        {5, "Access denied"},
                        {DosDiskFull, "Insufficient disk space"},
                        {150, "Write protect error"},
                        {152, "Drive not ready"},
                        {99, "DOS error 99"}}) {
    EXPECT_EQ(std::string(DosFailureWords(c.error).View()), c.words) << c.error;
  }
}

}  // namespace
}  // namespace asc2grp
