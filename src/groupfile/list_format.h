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

// The two columns a line of the list fills, as views of its characters.
struct LineColumns {
  std::string_view column1;
  std::string_view column3;
};

// The columns that the characters of a line make, as the group file gets them: positions
// 1 to 20 go to Column1, 21 to 47 to Column3, the rest is dropped; nothing is trimmed.
// `line` is the line as far as its CR, and holds no Ctrl-Z: either would have ended it.
// The one cut of a line, so that grpview's list gives back what the converter makes of it.
[[nodiscard]] constexpr LineColumns ColumnsOfLine(std::string_view line) {
  const std::string_view column1 = line.substr(0, Column1Width);
  line.remove_prefix(column1.size());
  return {column1, line.substr(0, Column3Width)};
}

// Fills Column1 and Column3 of `entry` with the columns of `line` (ColumnsOfLine); Column2
// and Column4 are left as they are.
inline void CutEntryLine(std::string_view line, GroupEntry& entry) {
  const LineColumns columns = ColumnsOfLine(line);
  entry.Column1.Assign(columns.column1);
  entry.Column3.Assign(columns.column3);
}

}  // namespace asc2grp
