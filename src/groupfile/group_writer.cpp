#include "groupfile/group_writer.h"

#include <algorithm>

#include "conversion/fatal_stops.h"
#include "text/text_helpers.h"

namespace asc2grp {
namespace {

template <std::size_t Width>
void LayOutColumn(const BoundedText<Width>& column, char* field) {
  BoundedText<Width> padded = PadBlanks(TrimBlanks(column), Width);
  std::copy_n(padded.View().data(), Width, field);
  field[Width] = '\0';
}

}  // namespace

bool WriteGroupHeader(Platform& platform, FileHandle file, std::uint16_t count) {
  if (count > GroupCapacity) return false;
  const std::array<char, GroupHeaderSize> header = {static_cast<char>(count & 0xFF),
                                                    static_cast<char>(count >> 8)};
  IoResult written = platform.Write(file, header);
  return written.error == 0 && written.count == header.size();
}

void LayOutGroupEntry(const GroupEntry& entry, std::span<char, GroupEntrySize> out) {
  LayOutColumn(entry.Column1, out.data() + Column1Offset);
  LayOutColumn(entry.Column2, out.data() + Column2Offset);
  LayOutColumn(entry.Column3, out.data() + Column3Offset);
  LayOutColumn(entry.Column4, out.data() + Column4Offset);
  out[EntryMarkOffset] = EntryMark;
  std::fill_n(out.data() + EntryMarkOffset + 1, EntryTrailerSize, '\0');
}

GroupFileWriter StartGroupFileWriter(Console& console, FileHandle file) {
  return GroupFileWriter{.console = console, .file = file, .pending_length = 0, .pending = {}};
}

void WriteGroupEntry(GroupFileWriter& writer, const GroupEntry& entry) {
  if (!IsWritableEntry(entry)) return;
  if (writer.pending.size() - writer.pending_length < GroupEntrySize) FlushGroupEntries(writer);
  LayOutGroupEntry(entry, std::span<char, GroupEntrySize>(
                              writer.pending.data() + writer.pending_length, GroupEntrySize));
  writer.pending_length += GroupEntrySize;
}

void FlushGroupEntries(GroupFileWriter& writer) {
  std::size_t length = writer.pending_length;
  writer.pending_length = 0;
  if (length == 0) return;
  IoResult written =
      writer.console.platform.Write(writer.file, std::span(writer.pending.data(), length));
  if (written.error != 0) RuntimeStop(writer.console, written.error, GroupEntryWriteSite);
}

}  // namespace asc2grp
