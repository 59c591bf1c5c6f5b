#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "conversion/run_answers.h"
#include "groupfile/group_format.h"
#include "groupfile/list_format.h"
#include "platform/input_buffer.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

namespace asc2grp {

// The kinds of file that are no text and that a list may be picked as by mistake, told by
// their first bytes: a zip file (a spreadsheet or a document is one), a PDF document, a
// PNG, GIF or JPEG image.
enum class NonTextFile { None, Zip, Pdf, Png, Gif, Jpeg };

// What a list looked like, for the hints after a run.
struct ListLook {
  bool met_carriage_return = false;  // a line ended at a CR
  bool met_line_feed = false;        // an LF stood in the list before any CR
  // Read as code page 437: a column held a byte of 0x80 or above, and every such column
  // was well-formed UTF-8.
  bool columns_not_ascii = false;
  bool columns_utf8 = true;
  // No byte order mark, but the first line (its first 94 bytes at most) has a NUL at every
  // other byte and none between: UTF-16 saved without its mark.
  bool utf16_without_mark = false;
  NonTextFile begins_like = NonTextFile::None;
};

// The ASCII input file being read through `input`. Nothing behind a Ctrl-Z is ever taken, so each
// block read is searched for one once: `limit` is where the first Ctrl-Z stands in the
// block, or the block's end when it holds none. In UTF-16 a byte 1A may be half of another
// character, so there `limit` is the block's end until the character U+001A is met, and
// then where it stands.
struct AsciiInputReader {
  Console& console;
  InputBuffer& input;
  std::size_t limit;
  bool may_wait;  // a read of the file may wait for its writer: it is not a regular file
  ListEncoding encoding;
  std::size_t lines_started = 0;  // counted for the reports on a list in UTF-8 or UTF-16
  ListLook look{};                // noted on the way, for the hints after a run
  // The start of a UTF-8 byte order mark that turned out to be none: the first bytes of
  // the first line.
  std::array<char, 2> held{};
  std::size_t held_length = 0;
};

// Starts reading the list at the next unread byte of `input`, and notes what its start
// looks like. A list that begins with a UTF-16 byte order mark is read as UTF-16 whatever
// `encoding` says. A list in UTF-8 or UTF-16 loses its byte order mark here, so that a
// list of nothing else is empty. A failed read is a runtime stop.
[[nodiscard]] AsciiInputReader StartAsciiInputReader(
    Console& console, InputBuffer& input, ListEncoding encoding = ListEncoding::CodePage437);

// ReadEntryLine's way for a list in UTF-8 or UTF-16: the first 47 characters of the line
// turned into code page 437 before the columns are cut. A line whose first 47 characters
// are not UTF-8 (or UTF-16), or hold one that code page 437 lacks, stops the run with the
// report that names it; so does a UTF-16 list that ends in half a character.
void ReadUnicodeEntryLine(AsciiInputReader& reader, GroupEntry& entry);

// Notes how the columns of a line that holds a byte of 0x80 or above look.
void NoteNonAsciiColumns(AsciiInputReader& reader, LineColumns columns);

// Notes what the columns just cut into `entry` tell of the list, for the hints after a
// run: the one way every line is looked at, however it was read.
inline void NoteColumns(AsciiInputReader& reader, const GroupEntry& entry) {
  if (HasNonAsciiByte(entry.Column1.View()) || HasNonAsciiByte(entry.Column3.View())) {
    NoteNonAsciiColumns(reader, {entry.Column1.View(), entry.Column3.View()});
  }
}

// ReadEntryLine's way for a line that runs across the end of the block, or into a Ctrl-Z
// or the end of the file.
void ReadLineAcrossBlocks(AsciiInputReader& reader, GroupEntry& entry);

// The usual line of a list in code page 437: one that stands whole in the block with its
// CR and the byte after it. Takes it, moving to the start of the next line, notes it for
// the hints, and sets `line` to its characters up to the CR, which stay valid until the
// next read, and `plain` to whether its columns are IsPlainAscii; returns true. Returns
// false, taking nothing, for any other line: ReadEntryLine reads that one. Called for every
// line of the list, so it is done right here.
[[nodiscard]] inline bool TakeWholeLine(AsciiInputReader& reader, std::string_view& line,
                                        bool& plain) {
  if (reader.encoding != ListEncoding::CodePage437) return false;
  InputBuffer& input = reader.input;
  const char* next = input.bytes.data() + input.next;
  const char* line_end =
      static_cast<const char*>(std::memchr(next, CarriageReturn, reader.limit - input.next));
  if (line_end == nullptr || line_end + 1 >= input.bytes.data() + reader.limit) return false;
  line = {next, static_cast<std::size_t>(line_end - next)};
  // The two columns are the line's first characters: one look at those is the look at both.
  // Mostly they are plain, which tells at once that there is nothing to note.
  const std::string_view columns = line.substr(0, ListColumnsWidth);
  plain = IsPlainAscii(columns);
  if (!plain && HasNonAsciiByte(columns)) NoteNonAsciiColumns(reader, ColumnsOfLine(line));
  input.next += line.size() + (line_end[1] == LineFeed ? 2 : 1);
  reader.look.met_carriage_return = true;
  return true;
}

// Fills `entry` from the next line: positions 1 to 20 go to Column1, 21 to 47 to Column3,
// the rest of the line is dropped; Column2 and Column4 are left empty. Nothing is trimmed.
// Moves to the start of the next line, or stops at a Ctrl-Z. A failed read is a runtime
// stop.
void ReadEntryLine(AsciiInputReader& reader, GroupEntry& entry);

// True when a byte of the list is ready at `input.next`, reading the next block when the
// block is used up; false at a Ctrl-Z or the end of the file. A failed read is a runtime
// stop.
[[nodiscard]] bool HasNextByte(AsciiInputReader& reader);

// True when nothing is left to read: the end of the file, or a Ctrl-Z next. Consumes
// nothing; an empty line still counts as input. A failed read is a runtime stop.
[[nodiscard]] inline bool AtEndOfInput(AsciiInputReader& reader) {
  return reader.input.next >= reader.limit && reader.held_length == 0 && !HasNextByte(reader);
}

}  // namespace asc2grp
