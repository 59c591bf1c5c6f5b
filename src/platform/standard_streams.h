#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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

// A line on standard error, gathered so that it goes out in one write; a line too long
// for the room goes out in pieces.
struct ErrorLine {
  Platform& platform;
  std::size_t length = 0;
  std::array<char, 1024> bytes{};
};

// Adds `text` to the line, handing what the line holds to standard error first when the
// room is full.
inline void AddToLine(ErrorLine& line, std::string_view text) {
  while (!text.empty()) {
    if (line.length == line.bytes.size()) {
      WriteToStandardError(line.platform, {{line.bytes.data(), line.length}});
      line.length = 0;
    }
    std::size_t taken = std::min(text.size(), line.bytes.size() - line.length);
    std::copy_n(text.begin(), taken, line.bytes.begin() + static_cast<std::ptrdiff_t>(line.length));
    line.length += taken;
    text.remove_prefix(taken);
  }
}

// Writes what the line holds to standard error.
inline void SendLine(ErrorLine& line) {
  WriteToStandardError(line.platform, {{line.bytes.data(), line.length}});
  line.length = 0;
}

}  // namespace asc2grp
