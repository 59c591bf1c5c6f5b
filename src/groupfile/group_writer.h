#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "groupfile/group_format.h"
#include "platform/platform.h"

namespace asc2grp {

// An entry is written only when its Column1 and its Column3 hold something (tested
// before trimming, so a column of blanks counts). The header's count and the entries
// written both follow this one test, so a file never claims an entry it lacks.
[[nodiscard]] constexpr bool IsWritableEntry(const GroupEntry& entry) {
  return !entry.Column1.Empty() && !entry.Column3.Empty();
}

// Writes the 2-byte entry count at the start of `file`, in one write of its own so that
// its failure is told apart from an entry's. Returns false, writing nothing, when count
// > GroupCapacity, and false when the write fails or stores less than both bytes.
[[nodiscard]] bool WriteGroupHeader(Platform& platform, FileHandle file, std::uint16_t count);

// Lays `entry` down as its 91 bytes: every column trimmed, blank-padded to its width and
// followed by a NUL, then the mark "J" and four NULs. Characters are copied as they are.
void LayOutGroupEntry(const GroupEntry& entry, std::span<char, GroupEntrySize> out);

// A group file's entries on their way to it. A whole group fits, so its entries go out
// in one write. Reused for every group: set `file` to the group file being written.
struct GroupFileWriter {
  FileHandle file{};
  std::size_t pending_length = 0;
  // Only ever read up to pending_length, so it is left as it is.
  std::array<char, GroupCapacity * GroupEntrySize> pending;
};

// Adds `entry` to the entries waiting for the file when it is writable (IsWritableEntry);
// otherwise adds nothing. The bytes reach the file only with FlushGroupEntries, which must
// come before more than GroupCapacity entries are added.
void WriteGroupEntry(GroupFileWriter& writer, const GroupEntry& entry);

// Writes the entries gathered so far to `writer.file` and empties the buffer. The result
// tells how many bytes the file took and, when it took fewer than it was given, the code
// of the failure; the bytes stored before it stay in the file.
[[nodiscard]] IoResult FlushGroupEntries(Platform& platform, GroupFileWriter& writer);

}  // namespace asc2grp
