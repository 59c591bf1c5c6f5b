#pragma once

#include "console/console.h"
#include "groupfile/group_format.h"
#include "platform/input_buffer.h"

namespace asc2grp {

// The list is DOS text read front to back: a line ends at a CR, and an LF right after the
// CR belongs to that line end; any other LF is an ordinary character. A Ctrl-Z ends the
// list wherever it stands, and so does the end of the file.
constexpr char LineEnd = '\r';
constexpr char LineFeed = '\n';
constexpr char EndMark = '\x1a';

// Fills `entry` from the next line: positions 1 to 20 go to Column1, 21 to 47 to Column3,
// the rest of the line is dropped; Column2 and Column4 are left empty. Nothing is trimmed.
// Moves to the start of the next line, or stops at a Ctrl-Z. A failed read is a runtime
// stop.
void ReadEntryLine(Console& console, InputBuffer& input, GroupEntry& entry);

// True when nothing is left to read: the end of the file, or a Ctrl-Z next. Consumes
// nothing; an empty line still counts as input. A failed read is a runtime stop.
[[nodiscard]] bool AtEndOfInput(Console& console, InputBuffer& input);

}  // namespace asc2grp
