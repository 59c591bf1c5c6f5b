#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "groupfile/group_format.h"
#include "groupfile/list_format.h"
#include "platform/platform.h"

namespace asc2grp {

// An entry is written only when its Column1 and its Column3 hold something (tested
// before trimming, so a column of blanks counts). The header's count and the entries
// written both follow this one test, so a file never claims an entry it lacks.
[[nodiscard]] constexpr bool IsWritableEntry(const GroupEntry& entry) {
  return !entry.Column1.Empty() && !entry.Column3.Empty();
}

// Lays `entry` down as its 91 bytes: every column trimmed, blank-padded to its width and
// followed by a NUL, then the mark "J" and four NULs. Characters are copied as they are.
void LayOutGroupEntry(const GroupEntry& entry, std::span<char, GroupEntrySize> out);

// A group file on its way to the disk. The header and the entries gather here and go out
// in one write, which a whole group fits. Reused for every group.
struct GroupFileWriter {
  FileHandle file = NoFile;
  std::size_t pending_length = 0;
  // Only ever read up to pending_length, so it is left as it is.
  std::array<char, GroupFileSize(GroupCapacity)> pending;
};

// Starts the group file `file` with its 2-byte entry count, to go out with the entries.
// Returns false, starting nothing, when count > GroupCapacity.
[[nodiscard]] bool WriteGroupHeader(GroupFileWriter& writer, FileHandle file, std::uint16_t count);

// Adds `entry` behind the header and the entries before it when it is writable
// (IsWritableEntry); otherwise adds nothing. The bytes reach the file only with
// FlushGroupFile, which must come before more than GroupCapacity entries are added.
void WriteGroupEntry(GroupFileWriter& writer, const GroupEntry& entry);

// Starts the group file `file` with a 2-byte entry count of 0, which CountGroupEntries sets
// once the entries are in: a group's lines are laid out as they are read.
void StartGroupFile(GroupFileWriter& writer, FileHandle file);

// Adds the entry that a line of the list makes of its `columns` (ColumnsOfLine), as
// WriteGroupEntry adds one whose Column1 and Column3 hold them and whose Column2 and
// Column4 are empty. Returns whether the entry was writable, and so added.
bool WriteLineEntry(GroupFileWriter& writer, LineColumns columns);

// Sets the header's count to the entries added since StartGroupFile: a reader that trusts
// it reads no further than the entries there are.
void CountGroupEntries(GroupFileWriter& writer);

// Writes the header and the entries gathered since WriteGroupHeader to the file in one
// write. The result tells how many bytes the file took and, when it took fewer than it was
// given, the code of the failure; the bytes stored before it stay in the file.
[[nodiscard]] IoResult FlushGroupFile(Platform& platform, GroupFileWriter& writer);

}  // namespace asc2grp
