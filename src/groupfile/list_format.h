#pragma once

#include <cstddef>
#include <string_view>

#include "groupfile/group_format.h"

namespace asc2grp {

// The ASCII input file, the list, is DOS text read front to back: a line ends at a CR, and
// an LF right after the CR belongs to that line end; any other LF is an ordinary
// character. A Ctrl-Z ends the list wherever it stands, and so does the end of the file.
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char CtrlZ = '\x1a';

// The characters of a line that reach the columns: positions 1 to 47.
constexpr std::size_t ListColumnsWidth = Column1Width + Column3Width;

// The columns that the characters of a line make, as the group file gets them: positions
// 1 to 20 go to Column1, 21 to 47 to Column3, the rest is dropped; nothing is trimmed.
// `line` is the line as far as its CR, and holds no Ctrl-Z: either would have ended it.
// Column2 and Column4 are left as they are. The one cut of a line, so that grpview's
// list gives back what the converter makes of it.
inline void CutEntryLine(std::string_view line, GroupEntry& entry) {
  entry.Column1.Assign(line);
  line.remove_prefix(entry.Column1.Length());
  entry.Column3.Assign(line);
}

}  // namespace asc2grp
