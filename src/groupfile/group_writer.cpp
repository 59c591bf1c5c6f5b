#include "groupfile/group_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "text/text_helpers.h"

namespace asc2grp {
namespace {

// An entry whose columns are all blank: each column padded to its width and followed by
// its NUL, then the mark and the four NULs.
constexpr std::array<char, GroupEntrySize> BlankEntry = [] {
  std::array<char, GroupEntrySize> entry{};
  std::fill_n(entry.begin() + Column1Offset, Column1Width, ' ');
  std::fill_n(entry.begin() + Column2Offset, Column2Width, ' ');
  std::fill_n(entry.begin() + Column3Offset, Column3Width, ' ');
  std::fill_n(entry.begin() + Column4Offset, Column4Width, ' ');
  entry[EntryMarkOffset] = EntryMark;
  return entry;
}();

// Lays the trimmed column over its field's blanks: what stands there is the column padded
// with blanks to its width. No column is longer than its width.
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
static_assert(Column2Width <= 32 && Column3Width <= 32, "every column is a short text");

inline void LayOutColumn(std::string_view column, char* field) {
  std::string_view kept = TrimBlanks(column);
  CopyShortText(field, kept.data(), kept.size());
}

inline void LayOutEntryAt(const GroupEntry& entry, char* out) {
  std::memcpy(out, BlankEntry.data(), GroupEntrySize);
  LayOutColumn(entry.Column1.View(), out + Column1Offset);
  // Lines of a list leave the second and fourth columns empty: their blanks stand already.
  if (!entry.Column2.Empty()) LayOutColumn(entry.Column2.View(), out + Column2Offset);
  LayOutColumn(entry.Column3.View(), out + Column3Offset);
  if (!entry.Column4.Empty()) LayOutColumn(entry.Column4.View(), out + Column4Offset);
}

// Where the next entry goes: a group never holds more entries than the buffer, and more
// would be a broken caller.
char* NextEntryPlace(GroupFileWriter& writer) {
  if (writer.pending.size() - writer.pending_length < GroupEntrySize) std::abort();
  return writer.pending.data() + writer.pending_length;
}

}  // namespace

bool WriteGroupHeader(GroupFileWriter& writer, FileHandle file, std::uint16_t count) {
  if (count > GroupCapacity) return false;
  writer.file = file;
  writer.pending[0] = static_cast<char>(count & 0xFF);
  writer.pending[1] = static_cast<char>(count >> 8);
  writer.pending_length = GroupHeaderSize;
  return true;
}

void LayOutGroupEntry(const GroupEntry& entry, std::span<char, GroupEntrySize> out) {
  LayOutEntryAt(entry, out.data());
}

void WriteGroupEntry(GroupFileWriter& writer, const GroupEntry& entry) {
  if (!IsWritableEntry(entry)) return;
  LayOutEntryAt(entry, NextEntryPlace(writer));
  writer.pending_length += GroupEntrySize;
}

void StartGroupFile(GroupFileWriter& writer, FileHandle file) {
  if (!WriteGroupHeader(writer, file, 0)) std::abort();  // a count of 0 is always taken
}

bool WriteLineEntry(GroupFileWriter& writer, LineColumns columns) {
  // The test IsWritableEntry makes of an entry cut from the line.
  if (columns.column1.empty() || columns.column3.empty()) return false;
  char* out = NextEntryPlace(writer);
  std::memcpy(out, BlankEntry.data(), GroupEntrySize);
  LayOutColumn(columns.column1, out + Column1Offset);
  LayOutColumn(columns.column3, out + Column3Offset);
  writer.pending_length += GroupEntrySize;
  return true;
}

void CountGroupEntries(GroupFileWriter& writer) {
  const std::size_t count = (writer.pending_length - GroupHeaderSize) / GroupEntrySize;
  writer.pending[0] = static_cast<char>(count & 0xFF);
  writer.pending[1] = static_cast<char>(count >> 8);
}

IoResult FlushGroupFile(Platform& platform, GroupFileWriter& writer) {
  std::size_t length = writer.pending_length;
  writer.pending_length = 0;
  if (length == 0) return {};
  return platform.Write(writer.file, std::span(writer.pending.data(), length));
}

}  // namespace asc2grp
