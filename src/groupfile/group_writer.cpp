/*
 * Gathers the header and entries of one group file in the writer's buffer and hands them to the
 * platform in a single write. Starting a header resets the fill, entries land behind it, and the
 * flush empties the buffer again. A group started with a count of 0 needs CountGroupEntries before
 * the flush, while its header is still pending.
 */
#include "groupfile/group_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "text/text_helpers.h"

namespace asc2grp {
namespace {

inline void LayOutEntryAt(const GroupEntry& entry, char* out) {
  std::memcpy(out, BlankEntry.data(), GroupEntrySize);
  LayOutColumn(entry.Column1.View(), out + Column1Offset);
  // Lines of a list leave the second and fourth columns empty: their blanks stand already.
  if (!entry.Column2.Empty()) LayOutColumn(entry.Column2.View(), out + Column2Offset);
  LayOutColumn(entry.Column3.View(), out + Column3Offset);
  if (!entry.Column4.Empty()) LayOutColumn(entry.Column4.View(), out + Column4Offset);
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

void CountGroupEntries(GroupFileWriter& writer) {
  // Worked out from the fill, so skipped entries do not count: 184 pending bytes give (184 - 2) /
  // 91 = 2. The header must be pending, as the subtraction is unsigned.
  const std::size_t count = (writer.pending_length - GroupHeaderSize) / GroupEntrySize;
  writer.pending[0] = static_cast<char>(count & 0xFF);
  writer.pending[1] = static_cast<char>(count >> 8);
}

IoResult FlushGroupFile(Platform& platform, GroupFileWriter& writer) {
  std::size_t length = writer.pending_length;
  // Emptied before the write, so a second flush sends nothing again, even after a failure.
  writer.pending_length = 0;
  if (length == 0) return {};
  return platform.Write(writer.file, std::span(writer.pending.data(), length));
}

}  // namespace asc2grp
