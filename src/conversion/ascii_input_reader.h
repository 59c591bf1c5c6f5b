#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "groupfile/group_format.h"
#include "platform/input_buffer.h"

namespace asc2grp {

// The ASCII input file, the list, is DOS text read front to back: a line ends at a CR, and
// an LF right after the CR belongs to that line end; any other LF is an ordinary
// character. A Ctrl-Z ends the list wherever it stands, and so does the end of the file.
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char CtrlZ = '\x1a';

// The ASCII input file being read through `input`. Nothing behind a Ctrl-Z is ever taken, so each
// block read is searched for one once: `limit` is where the first Ctrl-Z stands in the
// block, or the block's end when it holds none.
struct AsciiInputReader {
  Console& console;
  InputBuffer& input;
  std::size_t limit;
  bool may_wait;  // a read of the file may wait for its writer: it is not a regular file
};

// Starts reading the list at the next unread byte of `input`.
[[nodiscard]] AsciiInputReader StartAsciiInputReader(Console& console, InputBuffer& input);

// ReadEntryLine's way for a line that runs across the end of the block, or into a Ctrl-Z
// or the end of the file.
void ReadLineAcrossBlocks(AsciiInputReader& reader, GroupEntry& entry);

// Fills `entry` from the next line: positions 1 to 20 go to Column1, 21 to 47 to Column3,
// the rest of the line is dropped; Column2 and Column4 are left empty. Nothing is trimmed.
// Moves to the start of the next line, or stops at a Ctrl-Z. A failed read is a runtime
// stop. Called for every line of the list, so the usual line is cut right here.
inline void ReadEntryLine(AsciiInputReader& reader, GroupEntry& entry) {
  entry.Column2.Clear();
  entry.Column4.Clear();
  InputBuffer& input = reader.input;
  const char* next = input.bytes.data() + input.next;
  const char* line_end =
      static_cast<const char*>(std::memchr(next, CarriageReturn, reader.limit - input.next));
  // The line, its CR and the byte after it stand whole in the block.
  if (line_end != nullptr && line_end + 1 < input.bytes.data() + reader.limit) {
    std::string_view line(next, static_cast<std::size_t>(line_end - next));
    entry.Column1.Assign(line);
    line.remove_prefix(entry.Column1.Length());
    entry.Column3.Assign(line);
    input.next += static_cast<std::size_t>(line_end - next) + (line_end[1] == LineFeed ? 2 : 1);
    return;
  }
  ReadLineAcrossBlocks(reader, entry);
}

// True when a byte of the list is ready at `input.next`, reading the next block when the
// block is used up; false at a Ctrl-Z or the end of the file. A failed read is a runtime
// stop.
[[nodiscard]] bool HasNextByte(AsciiInputReader& reader);

// True when nothing is left to read: the end of the file, or a Ctrl-Z next. Consumes
// nothing; an empty line still counts as input. A failed read is a runtime stop.
[[nodiscard]] inline bool AtEndOfInput(AsciiInputReader& reader) {
  return reader.input.next >= reader.limit && !HasNextByte(reader);
}

}  // namespace asc2grp
