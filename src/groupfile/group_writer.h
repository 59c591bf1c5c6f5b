#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "groupfile/group_format.h"
#include "groupfile/list_format.h"
#include "platform/platform.h"
#include "text/text_helpers.h"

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

// An entry whose columns are all blank: each column padded to its width and followed by
// its NUL, then the mark and the four NULs.
inline constexpr std::array<char, GroupEntrySize> BlankEntry = [] {
  std::array<char, GroupEntrySize> entry{};
  std::fill_n(entry.begin() + Column1Offset, Column1Width, ' ');
  std::fill_n(entry.begin() + Column2Offset, Column2Width, ' ');
  std::fill_n(entry.begin() + Column3Offset, Column3Width, ' ');
  std::fill_n(entry.begin() + Column4Offset, Column4Width, ' ');
  entry[EntryMarkOffset] = EntryMark;
  return entry;
}();

// Copies `size` bytes, at most 32, as two copies of a fixed size that overlap where they
// meet: a column's few bytes without a call, or a loop, for each.
inline void CopyShortText(char* to, const char* from, std::size_t size) {
  if (size >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size != 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}
static_assert(Column1Width <= 32 && Column2Width <= 32 && Column3Width <= 32 && Column4Width <= 32,
              "every column is a short text");

// Lays the trimmed column over its field's blanks: what stands there is the column padded
// with blanks to its width. No column is longer than its width.
inline void LayOutColumn(std::string_view column, char* field) {
  std::string_view kept = TrimBlanks(column);
  CopyShortText(field, kept.data(), kept.size());
}

// Where the next entry goes: a group never holds more entries than the buffer, and more
// would be a broken caller.
inline char* NextEntryPlace(GroupFileWriter& writer) {
  if (writer.pending.size() - writer.pending_length < GroupEntrySize) std::abort();
  return writer.pending.data() + writer.pending_length;
}

// LayOutColumn for a column that IsPlainAscii: its only blanks are plain ones, so when it
// starts with none it stands in its field as it is, its trailing blanks over the field's.
inline void LayOutPlainColumn(std::string_view column, char* field) {
  if (column[0] == ' ') {
    LayOutColumn(column, field);
    return;
  }
  CopyShortText(field, column.data(), column.size());
}

// Adds the entry that a line of the list makes of its `columns` (ColumnsOfLine), as
// WriteGroupEntry adds one whose Column1 and Column3 hold them and whose Column2 and
// Column4 are empty. `plain` says that both columns are IsPlainAscii, which spares their
// trimming; false is always right. Returns whether the entry was writable, and so added.
// Called for every line of the list, so it is done right here.
inline bool WriteLineEntry(GroupFileWriter& writer, LineColumns columns, bool plain = false) {
  // The test IsWritableEntry makes of an entry cut from the line.
  if (columns.column1.empty() || columns.column3.empty()) return false;
  char* out = NextEntryPlace(writer);
  std::memcpy(out, BlankEntry.data(), GroupEntrySize);
  if (plain) {
    LayOutPlainColumn(columns.column1, out + Column1Offset);
    LayOutPlainColumn(columns.column3, out + Column3Offset);
  } else {
    LayOutColumn(columns.column1, out + Column1Offset);
    LayOutColumn(columns.column3, out + Column3Offset);
  }
  writer.pending_length += GroupEntrySize;
  return true;
}

// Sets the header's count to the entries added since StartGroupFile: a reader that trusts
// it reads no further than the entries there are.
void CountGroupEntries(GroupFileWriter& writer);

// Writes the header and the entries gathered since WriteGroupHeader to the file in one
// write. The result tells how many bytes the file took and, when it took fewer than it was
// given, the code of the failure; the bytes stored before it stay in the file.
[[nodiscard]] IoResult FlushGroupFile(Platform& platform, GroupFileWriter& writer);

}  // namespace asc2grp
