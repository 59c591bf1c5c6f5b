#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// Hands the program's own text `text` to `write` in pieces, each LF in it as the host's
// line end (Platform::LineEnd), until `write` returns false. Where the host ends lines in
// LF, the text goes whole. Returns false when `write` did.
template <typename Write>
bool WithHostLineEnds(const Platform& platform, std::string_view text, Write write) {
  const std::string_view line_end = platform.LineEnd();
  if (line_end == "\n") return text.empty() || write(text);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n')) {
    if ((at != 0 && !write(text.substr(0, at))) || !write(line_end)) return false;
    text.remove_prefix(at + 1);
  }
  return text.empty() || write(text);
}

// Writes the text `text` to `file` with the host's line ends: true when it was written.
[[nodiscard]] inline bool WriteOwnText(Platform& platform, FileHandle file, std::string_view text,
                                       IoResult* failure = nullptr) {
  return WithHostLineEnds(platform, text, [&](std::string_view piece) {
    IoResult written = platform.Write(file, {piece.data(), piece.size()});
    if (written.error != 0 && failure != nullptr) *failure = written;
    return written.error == 0;
  });
}

// Writes `text` to standard output and ends the process: 0 when it was written, 1 when
// not. For the texts of --help and --version.
[[noreturn]] inline void PrintAndExit(Platform& platform, std::string_view text) {
  platform.Exit(WriteOwnText(platform, StandardOutput, text) ? 0 : 1);
}

// Writes a message made of `pieces` to standard error, with the host's line ends. Nothing
// is left to tell of a failure there, so it is not checked.
inline void WriteToStandardError(Platform& platform,
                                 std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) (void)WriteOwnText(platform, StandardError, piece);
}

// A line on standard error, gathered so that it goes out in one write; a line too long
// for the room goes out in pieces.
struct ErrorLine {
  Platform& platform;
  std::size_t length = 0;
  std::array<char, 1024> bytes{};
};

// Adds `text` to the line, with the host's line ends, handing what the line holds to
// standard error first when the room is full.
inline void AddToLine(ErrorLine& line, std::string_view text) {
  WithHostLineEnds(line.platform, text, [&line](std::string_view piece) {
    while (!piece.empty()) {
      if (line.length == line.bytes.size()) {
        (void)line.platform.Write(StandardError, {line.bytes.data(), line.length});
        line.length = 0;
      }
      std::size_t taken = std::min(piece.size(), line.bytes.size() - line.length);
      std::copy_n(piece.begin(), taken,
                  line.bytes.begin() + static_cast<std::ptrdiff_t>(line.length));
      line.length += taken;
      piece.remove_prefix(taken);
    }
    return true;
  });
}

// Writes what the line holds to standard error.
inline void SendLine(ErrorLine& line) {
  (void)line.platform.Write(StandardError, {line.bytes.data(), line.length});
  line.length = 0;
}

}  // namespace asc2grp
