#include "platform/windows_error.h"

#include <gtest/gtest.h>

namespace asc2grp {
namespace {

TEST(DosErrorFromWin32, KeepsDosNumbersAndMapsTheRest) {
  struct Case {
    std::uint32_t error;
    ErrorCode reading, writing;
  };
  for (Case c : {Case{0, 0, 0},    // success
                 {2, 2, 2},        // file not found
                 {3, 3, 3},        // path not found
                 {4, 4, 4},        // too many open files
                 {5, 5, 5},        // access denied
                 {6, 6, 6},        // invalid handle
                 {8, 8, 8},        // not enough memory
                 {32, 5, 5},       // sharing violation
                 {33, 5, 5},       // lock violation
                 {19, 150, 150},   // write protect
                 {21, 152, 152},   // not ready
                 {23, 161, 161},   // CRC
                 {30, 161, 161},   // read fault
                 {29, 160, 160},   // write fault
                 {112, 101, 101},  // disk full
                 {39, 101, 101},   // handle disk full
                 {109, 161, 160},  // broken pipe
                 {232, 161, 160},  // no data: the reader of a pipe has gone
                 {233, 161, 160},  // no process at the other end of the pipe
                 {123, 123, 123},  // invalid name: its own number
                 {267, 267, 267},  // a folder name is invalid
                 {1921, 3, 3},     // links that go round in a loop: path not found
                 {101, 162, 162},  // Windows' own 101 to 162 mean other things than
                 {150, 162, 162},  // the program's full disk and device faults
                 {152, 162, 162},    {161, 162, 162},  // a bad path name, not a read fault
                 {162, 162, 162},    {149, 149, 149},    {163, 163, 163},
                 {1098, 1098, 1098},  // below the program's own codes: its own number
                 {1099, 162, 162},    // tape errors, where the program's own codes are
                 {1102, 162, 162},   {1105, 162, 162},   {1106, 162, 162},
                 {1107, 162, 162},   {1108, 1108, 1108},    // above them: its own number
                 {9999, 9999, 9999},                        // the widest the report holds
                 {10000, 162, 162},  {10054, 162, 162}}) {  // too wide for the report
    EXPECT_EQ(DosErrorFromWin32(c.error, IoDirection::Reading), c.reading) << c.error;
    EXPECT_EQ(DosErrorFromWin32(c.error, IoDirection::Writing), c.writing) << c.error;
  }
}

TEST(IsBrokenPipeWin32, NamesThePipesWhoseReaderHasGone) {
  for (std::uint32_t error : {109u, 232u, 233u}) EXPECT_TRUE(IsBrokenPipeWin32(error)) << error;
  for (std::uint32_t error : {0u, 29u, 112u, 6u}) EXPECT_FALSE(IsBrokenPipeWin32(error)) << error;
}

TEST(IsEndOfInputWin32, IsAPipeWhoseWriterHasGoneOrAFileReadToItsEnd) {
  // A list piped into the program ends in a broken pipe once its writer is done (wine
  // gives a read of nothing instead); a file read at its end may say handle EOF.
  for (std::uint32_t error : {109u, 38u}) EXPECT_TRUE(IsEndOfInputWin32(error)) << error;
  // A read that fails otherwise is a runtime stop: a read fault, a CRC error, a handle that
  // is none, access denied.
  for (std::uint32_t error : {30u, 23u, 6u, 5u}) EXPECT_FALSE(IsEndOfInputWin32(error)) << error;
}

TEST(IsConsoleReadCutWin32, IsANothingReadThatCtrlCAborted) {
  // Ctrl-C or Ctrl-Break during a read of the console leaves nothing read and the code of
  // an aborted operation.
  EXPECT_TRUE(IsConsoleReadCutWin32(0, 995));
  // Anything read is the typed line; nothing read without that code is not a cut read.
  EXPECT_FALSE(IsConsoleReadCutWin32(1, 995));
  EXPECT_FALSE(IsConsoleReadCutWin32(0, 0));
}

}  // namespace
}  // namespace asc2grp
