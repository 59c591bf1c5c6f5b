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
template <std::size_t Width>
void LayOutColumn(const BoundedText<Width>& column, char* field) {
  std::string_view kept = TrimBlanks(column.View());
  if (!kept.empty()) std::memcpy(field, kept.data(), kept.size());
}

inline void LayOutEntryAt(const GroupEntry& entry, char* out) {
  std::memcpy(out, BlankEntry.data(), GroupEntrySize);
  LayOutColumn(entry.Column1, out + Column1Offset);
  // Lines of a list leave the second and fourth columns empty: their blanks stand already.
  if (!entry.Column2.Empty()) LayOutColumn(entry.Column2, out + Column2Offset);
  LayOutColumn(entry.Column3, out + Column3Offset);
  if (!entry.Column4.Empty()) LayOutColumn(entry.Column4, out + Column4Offset);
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
  // A group never holds more entries than the buffer: more would be a broken caller.
  if (writer.pending.size() - writer.pending_length < GroupEntrySize) std::abort();
  LayOutEntryAt(entry, writer.pending.data() + writer.pending_length);
  writer.pending_length += GroupEntrySize;
}

IoResult FlushGroupFile(Platform& platform, GroupFileWriter& writer) {
  std::size_t length = writer.pending_length;
  writer.pending_length = 0;
  if (length == 0) return {};
  return platform.Write(writer.file, std::span(writer.pending.data(), length));
}

}  // namespace asc2grp
