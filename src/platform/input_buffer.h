#pragma once

#include <array>
#include <cstddef>

#include "platform/platform.h"
#include "platform_limits.h"

namespace asc2grp {

// A forward-only reader's buffer. Standard input has exactly one, shared by the typed
// answers and a list read from it, so no byte read ahead is lost between them.
struct InputBuffer {
  FileHandle file = StandardInput;
  std::size_t next = 0;    // the first byte not yet consumed
  std::size_t end = 0;     // one past the last byte read
  bool exhausted = false;  // a read found the end of the file; no further read is made
  std::array<char, InputBlockSize> bytes;

  [[nodiscard]] bool Empty() const { return next == end; }
};

// Reads the next block into `input` once every byte read so far is consumed; at the
// end of the file sets `exhausted` instead. Returns the read's result: its `error` is 0
// unless it failed.
[[nodiscard]] IoResult RefillInput(Platform& platform, InputBuffer& input);

}  // namespace asc2grp
