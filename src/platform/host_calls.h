#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace asc2grp {

// What every real platform does the same way around its host's own calls.

// A real platform's handle of a file it opened: the host's handle (a descriptor, a Win32
// handle) and, in the lowest bit, whether the file was opened for writing, so that a
// failed close is a read fault or a write fault by it.
[[nodiscard]] constexpr FileHandle TaggedHandle(std::intptr_t host, IoDirection direction) {
  return FileHandle{host * 2 + (direction == IoDirection::Writing ? 1 : 0)};
}

// The host's handle of a file a real platform opened, not a standard stream's.
[[nodiscard]] constexpr std::intptr_t HostHandleOf(FileHandle file) {
  return static_cast<std::intptr_t>(file) / 2;
}

// How `file` was opened: standard input for reading, standard output and error for
// writing, any other by its tag.
[[nodiscard]] constexpr IoDirection DirectionOf(FileHandle file) {
  if (file == StandardInput) return IoDirection::Reading;
  if (file == StandardOutput || file == StandardError || file == NoFile) {
    return IoDirection::Writing;
  }
  return (static_cast<std::intptr_t>(file) & 1) != 0 ? IoDirection::Writing : IoDirection::Reading;
}

// A host's mapping of its failures to DOS codes.
using DosErrorMapping = ErrorCode (*)(HostError host_error, IoDirection direction);

// A failed call's result: the DOS code by `mapping`, and the host's own number with it.
[[nodiscard]] inline IoResult FailedIo(std::size_t count, HostError host_error,
                                       IoDirection direction, DosErrorMapping mapping) {
  return {count, mapping(host_error, direction), host_error};
}
[[nodiscard]] inline OpenResult FailedOpen(HostError host_error, IoDirection direction,
                                           DosErrorMapping mapping) {
  return {.file = NoFile, .error = mapping(host_error, direction), .host_error = host_error};
}

// One call of the host's write: the bytes it stored, or the host error it failed with.
struct HostWrite {
  std::size_t count = 0;
  HostError error = 0;
};

// Stores all of `bytes` through `write_some`, which hands a part of them to the host and
// says how much it took, looping over partial writes. A call that stores nothing and
// says nothing counts as a short write: the device is full (`disk_full`).
template <typename WriteSome>
[[nodiscard]] IoResult WriteAll(std::span<const char> bytes, HostError disk_full,
                                DosErrorMapping mapping, WriteSome write_some) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    HostWrite wrote = write_some(bytes.subspan(stored));
    if (wrote.error != 0) return FailedIo(stored, wrote.error, IoDirection::Writing, mapping);
    if (wrote.count == 0) return FailedIo(stored, disk_full, IoDirection::Writing, mapping);
    stored += wrote.count;
  }
  return {stored, 0, 0};
}

}  // namespace asc2grp
