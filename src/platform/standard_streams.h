#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// Writes `text` to standard output and ends the process: 0 when it was written, 1 when
// not. For the texts of --help and --version.
[[noreturn]] inline void PrintAndExit(Platform& platform, std::string_view text) {
  bool written = platform.Write(StandardOutput, {text.data(), text.size()}).error == 0;
  platform.Exit(written ? 0 : 1);
}

// Writes a message made of `pieces` to standard error. Nothing is left to tell of a
// failure there, so it is not checked.
inline void WriteToStandardError(Platform& platform,
                                 std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    (void)platform.Write(StandardError, {piece.data(), piece.size()});
  }
}

}  // namespace asc2grp
