#pragma once

#include <array>
#include <cstddef>

#include "text/bounded_text.h"

namespace asc2grp {

// The most entries one group file holds, and the most lines of the list in one group.
constexpr std::size_t GroupCapacity = 99;

constexpr std::size_t Column1Width = 20;
constexpr std::size_t Column2Width = 27;
constexpr std::size_t Column3Width = 27;
constexpr std::size_t Column4Width = 8;

// One entry of a group file, as read from a line of the list.
struct GroupEntry {
  BoundedText<Column1Width> Column1;
  BoundedText<Column2Width> Column2;
  BoundedText<Column3Width> Column3;
  BoundedText<Column4Width> Column4;
};

// A group file: a 2-byte entry count, unsigned and low byte first, then the entries one
// after another with no gap and no trailer.
constexpr std::size_t GroupHeaderSize = 2;

// An entry: each column blank-padded to its width and followed by a NUL, then the mark
// and four NULs.
constexpr std::size_t Column1Offset = 0;
constexpr std::size_t Column2Offset = Column1Offset + Column1Width + 1;
constexpr std::size_t Column3Offset = Column2Offset + Column2Width + 1;
constexpr std::size_t Column4Offset = Column3Offset + Column3Width + 1;
constexpr std::size_t EntryMarkOffset = Column4Offset + Column4Width + 1;
constexpr char EntryMark = 'J';
constexpr std::size_t EntryTrailerSize = 4;
constexpr std::size_t GroupEntrySize = EntryMarkOffset + 1 + EntryTrailerSize;

static_assert(Column2Offset == 21 && Column3Offset == 49 && Column4Offset == 77);
static_assert(EntryMarkOffset == 86);
static_assert(GroupEntrySize == 91, "the program that loads group files reads 91-byte entries");

// The size of a group file that holds `entries` entries.
[[nodiscard]] constexpr std::size_t GroupFileSize(std::size_t entries) {
  return GroupHeaderSize + entries * GroupEntrySize;
}

}  // namespace asc2grp
