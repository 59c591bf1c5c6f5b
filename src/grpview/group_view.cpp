/*
 * Checks the bytes of a group file and shows them as a table, as JSON or as a list that can be
 * converted again. CheckGroupFile has to come first, because EntryOf and the functions that use it
 * go by the entry count and do not test the size. ShowJson takes the result of the check and shows
 * the fault in place of the entries when there is one. FitsAList tells beforehand whether the
 * lines of WriteAsList would give the same entries back, using the converter's own cutting and
 * layout to find out.
 */
#include "grpview/group_view.h"

#include <algorithm>
#include <array>

#include "groupfile/group_writer.h"
#include "groupfile/list_format.h"
#include "text/code_page_437.h"
#include "text/number_layout.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

namespace asc2grp {
namespace {

// `valid` is left at its default; the two checks set it to true only at their very end, once
// nothing was found wrong.
GroupFileCheck Fault(std::size_t offset, std::string_view what) {
  GroupFileCheck check;
  check.offset = offset;
  check.fault.Assign(what);
  return check;
}

// The bytes an entry must hold where its layout has no text.
struct FixedByte {
  std::size_t offset;
  char value;
  std::string_view name;
};
// In rising order of offset, which CheckGroupFile relies on twice: the first mismatch is the
// earliest in the entry, and once one offset lies past the end of the file, so do the rest.
constexpr std::array<FixedByte, 9> FixedBytes = {{
    {Column2Offset - 1, '\0', "the NUL after column 1"},
    {Column3Offset - 1, '\0', "the NUL after column 2"},
    {Column4Offset - 1, '\0', "the NUL after column 3"},
    {EntryMarkOffset - 1, '\0', "the NUL after column 4"},
    {EntryMarkOffset, EntryMark, "the mark J"},
    {EntryMarkOffset + 1, '\0', "a NUL after the mark"},
    {EntryMarkOffset + 2, '\0', "a NUL after the mark"},
    {EntryMarkOffset + 3, '\0', "a NUL after the mark"},
    {EntryMarkOffset + 4, '\0', "a NUL after the mark"},
}};

// A control character as `lead` and its code in `digits` upper-case hex digits.
std::string_view Escaped(std::string_view lead, unsigned code, std::size_t digits,
                         std::span<char> room) {
  std::array<char, MaxNumberLength> laid;
  std::size_t length = LayOutNumber(code, {.width = digits, .base = 16, .fill = '0'}, laid);
  std::copy_n(lead.begin(), lead.size(), room.begin());
  std::copy_n(laid.begin(), length, room.begin() + static_cast<std::ptrdiff_t>(lead.size()));
  // The view points into `room`, so it must be used while the caller's buffer lives.
  return {room.data(), lead.size() + length};
}

void WriteEscaped(Console& out, std::string_view lead, unsigned code, std::size_t digits) {
  std::array<char, 8> room;
  WriteText(out, Escaped(lead, code, digits, room));
}

// Shows the column `text` as `bytes` says.
void WriteShown(Console& out, std::string_view text, TableBytes bytes) {
  if (bytes == TableBytes::AsTheyAre) {
    WriteText(out, text);
    return;
  }
  std::array<char, 4> room;
  for (char c : text) WriteText(out, ShownCharacter(c, bytes == TableBytes::CodePage437, room));
}

// Writes `text` shown and filled up with blanks to `width` characters on the screen: a
// control character takes four of them, a backslash two, unless every byte is kept.
void WriteShownPadded(Console& out, std::string_view text, std::size_t width, TableBytes bytes) {
  WriteShown(out, text, bytes);
  const bool kept = bytes == TableBytes::AsTheyAre;
  std::size_t shown = 0;
  // Counts places on the screen, not bytes: a control character, a backslash and a letter take 4 +
  // 2 + 1 = 7, so 13 blanks fill a column of 20. Text that shows wider than `width` is not cut and
  // pushes the rest of its row to the right.
  for (char c : text) shown += kept ? 1u : IsControlByte(c) ? 4u : c == '\\' ? 2u : 1u;
  for (; shown < width; ++shown) WriteText(out, " ");
}

// With `code_page_437` each byte is a character of its own and is turned into UTF-8. Without it
// the text is UTF-8 already, and the bytes of a longer character pass through one by one in their
// order.
void WriteJsonString(Console& out, std::string_view text, bool code_page_437) {
  WriteText(out, "\"");
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    auto code = static_cast<unsigned char>(c);
    // The control characters U+0080 to U+009F are escaped as the others are, so that no
    // terminal acts on a document it shows, and so are the characters that turn or hide
    // the text around them: a parser reads the same name, and the document shown reads
    // as it is.
    const std::size_t unshown = code_page_437 ? 0 : UnshownCharacterLength(text, at);
    if (unshown != 0) {
      WriteEscaped(out, "\\u", DecodeUtf8(text.substr(at)).code, 4);
      // The loop's own step covers the last byte: a 2-byte character at 5 moves `at` to 6, and the
      // loop goes on at 7.
      at += unshown - 1;
    } else if (c == '"' || c == '\\') {
      const char escaped[2] = {'\\', c};
      WriteText(out, {escaped, 2});
    } else if (IsControlByte(c)) {
      WriteEscaped(out, "\\u", code, 4);
    } else if (code_page_437) {
      WriteText(out, Utf8OfCodePage437(c));
    } else {
      WriteText(out, {&c, 1});
    }
  }
  WriteText(out, "\"");
}

}  // namespace

// Looks for faults in file order, so the offset reported is that of the first wrong byte, or the
// file's size where bytes are missing.
GroupFileCheck CheckGroupFile(std::span<const char> bytes) {
  const std::size_t size = bytes.size();
  // The count is at most 99 whatever its high byte: a low byte above it is wrong already.
  if (size >= 1 && static_cast<unsigned char>(bytes[0]) > GroupCapacity) {
    return Fault(0, "the header counts more than 99 entries");
  }
  // An empty file is at fault at offset 0, and a single byte that holds a possible count at offset
  // 1, where the high byte should follow.
  if (size < GroupHeaderSize) return Fault(size, "the file ends before its 2-byte header");
  // Any high byte but 0 means 256 entries or more. Past this line the low byte alone is the count,
  // from 0 to 99.
  if (bytes[1] != '\0') return Fault(1, "the header counts more than 99 entries");
  const std::size_t count = static_cast<unsigned char>(bytes[0]);
  for (std::size_t index = 0; index < count; ++index) {
    // The size of a file with `index` entries is also where entry `index`, counted from 0, begins:
    // 2, 93, 184 and so on.
    const std::size_t start = GroupFileSize(index);
    for (const FixedByte& fixed : FixedBytes) {
      // An entry that is cut short still has the bytes it does hold checked, so a wrong byte is
      // reported ahead of the missing end.
      if (start + fixed.offset >= size) break;
      if (bytes[start + fixed.offset] != fixed.value) {
        BoundedText<255> what("expected ");
        what.Append(fixed.name);
        return Fault(start + fixed.offset, what.View());
      }
    }
    if (size < start + GroupEntrySize) {
      return Fault(size, "the file ends inside an entry the header counts");
    }
  }
  // A file of 100 bytes that counts one entry is at fault at 93, the first byte too many.
  if (size > GroupFileSize(count)) {
    return Fault(GroupFileSize(count), "bytes follow the last entry the header counts");
  }
  GroupFileCheck check;
  check.valid = true;
  check.count = count;
  return check;
}

// Gives views into `file` at their full width, blanks included, so the file's bytes must outlive
// them. `index` must lie below a count that CheckGroupFile found valid.
StoredEntry EntryOf(std::span<const char> file, std::size_t index) {
  const char* entry = file.data() + GroupFileSize(index);
  return {{entry + Column1Offset, Column1Width},
          {entry + Column2Offset, Column2Width},
          {entry + Column3Offset, Column3Width},
          {entry + Column4Offset, Column4Width}};
}

void ShowTable(Console& out, std::string_view name, std::span<const char> file, std::size_t count,
               TableBytes bytes) {
  auto write = [&out](std::string_view piece) { WriteText(out, piece); };
  if (bytes != TableBytes::Utf8) {
    ShowRawName(name, write);
  } else {
    ShowName(name, write);
  }
  WriteLines(out, count == 1 ? ": 1 entry\n" : ": ");
  if (count != 1) {
    WriteNumber(out, static_cast<std::int32_t>(count), 0);
    WriteLines(out, " entries\n");
  }
  if (count == 0) return;
  // The headings are spaced by hand for a number of 2 places, two blanks and columns of 20, 27 and
  // 27 characters; a change to the widths has to be made here as well.
  WriteLines(out,
             " #  column 1             | column 2                    | "
             "column 3                    | column 4\n");
  for (std::size_t index = 0; index < count; ++index) {
    StoredEntry entry = EntryOf(file, index);
    WriteNumber(out, static_cast<std::int32_t>(index + 1), 2);
    WriteText(out, "  ");
    WriteShownPadded(out, TrimBlanks(entry.column1), Column1Width, bytes);
    WriteText(out, " | ");
    WriteShownPadded(out, TrimBlanks(entry.column2), Column2Width, bytes);
    WriteText(out, " | ");
    WriteShownPadded(out, TrimBlanks(entry.column3), Column3Width, bytes);
    std::string_view column4 = TrimBlanks(entry.column4);
    // An empty column 4 ends the row at its bar, so no blank trails; for the same reason the last
    // column is not padded.
    WriteText(out, column4.empty() ? " |" : " | ");
    WriteShown(out, column4, bytes);
    WriteLines(out, "\n");
  }
}

// Leaves its last line open: no line break follows the closing brace.
void ShowJson(Console& out, std::string_view name, std::span<const char> file,
              const GroupFileCheck& check) {
  WriteText(out, "{\"name\": ");
  // A JSON document is UTF-8: a name that is not, as the converter makes them from an
  // identifier with accented letters, is code page 437 like the entries.
  WriteJsonString(out, name, !IsWellFormedUtf8(name));
  if (!check.valid) {
    WriteText(out, ", \"valid\": false, \"fault\": {\"offset\": ");
    // A file that could not be read has no byte to point at, so its offset is null and not a
    // misleading 0.
    if (check.unreadable) {
      WriteText(out, "null");
    } else {
      WriteNumber(out, static_cast<std::int32_t>(check.offset), 0);
    }
    WriteText(out, ", \"message\": ");
    WriteJsonString(out, check.fault.View(), false);
    WriteText(out, "}}");
    return;
  }
  WriteText(out, ", \"valid\": true, \"count\": ");
  WriteNumber(out, static_cast<std::int32_t>(check.count), 0);
  WriteText(out, ", \"entries\": [");
  for (std::size_t index = 0; index < check.count; ++index) {
    StoredEntry entry = EntryOf(file, index);
    // The comma goes before each entry but the first, since JSON allows none after the last.
    WriteText(out, index == 0 ? "\n    {\"column1\": " : ",\n    {\"column1\": ");
    // Entries are taken as code page 437 whatever the name turned out to be: the byte 82 hex goes
    // out as the UTF-8 of an e with an acute accent.
    WriteJsonString(out, TrimBlanks(entry.column1), true);
    WriteText(out, ", \"column2\": ");
    WriteJsonString(out, TrimBlanks(entry.column2), true);
    WriteText(out, ", \"column3\": ");
    WriteJsonString(out, TrimBlanks(entry.column3), true);
    WriteText(out, ", \"column4\": ");
    WriteJsonString(out, TrimBlanks(entry.column4), true);
    WriteText(out, "}");
  }
  WriteText(out, check.count == 0 ? "]}" : "\n  ]}");
}

// Joins columns 1 and 3 into a line of 47 characters, makes an entry of it as the converter would
// and compares all 91 bytes. Text in column 2 or 4 fails, and so does a column with blanks ahead
// of its text, since trimming would move it.
GroupFileCheck FitsAList(std::span<const char> file, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t start = GroupFileSize(index);
    const StoredEntry stored = EntryOf(file, index);
    // The line WriteAsList makes of the entry, and where each of its characters stands.
    std::array<char, ListColumnsWidth> line;
    std::copy(stored.column1.begin(), stored.column1.end(), line.begin());
    std::copy(stored.column3.begin(), stored.column3.end(), line.begin() + Column1Width);
    // Turns a position in the line into an offset in the file. In the second entry, which starts
    // at 93, position 5 is offset 98, and position 20, the first of column 3, is 93 + 49 = 142.
    auto place = [start](std::size_t at) {
      return start + (at < Column1Width ? Column1Offset + at : Column3Offset + at - Column1Width);
    };
    // One past the entry stands for nothing wrong; it lies above each real offset, so the smaller
    // value wins below.
    std::size_t wrong = start + GroupEntrySize;
    // A CR or a Ctrl-Z would end the line, or the list, where it stands.
    auto line_end = std::find_if(line.begin(), line.end(),
                                 [](char c) { return c == CarriageReturn || c == CtrlZ; });
    if (line_end != line.end()) wrong = place(static_cast<std::size_t>(line_end - line.begin()));
    GroupEntry entry;
    // Columns 2 and 4 of the new entry stay empty and are laid out as blanks, so stored text there
    // shows up as a mismatch.
    CutEntryLine({line.data(), line.size()}, entry);
    std::array<char, GroupEntrySize> laid;
    LayOutGroupEntry(entry, laid);
    const std::span<const char> kept = file.subspan(start, GroupEntrySize);
    auto made = std::mismatch(laid.begin(), laid.end(), kept.begin()).first;
    if (made != laid.end()) {
      // A CR inside a column survives the trimming and would compare equal, which is why it is
      // searched for separately. The earlier of the two places is reported.
      wrong = std::min(wrong, start + static_cast<std::size_t>(made - laid.begin()));
    }
    if (wrong < start + GroupEntrySize) {
      std::array<char, MaxNumberLength> number;
      std::size_t length = LayOutNumber(static_cast<std::int64_t>(index + 1), {}, number);
      BoundedText<255> what("entry ");
      what.Append({number.data(), length});
      what.Append(" cannot be written as a line of a list");
      return Fault(wrong, what.View());
    }
  }
  GroupFileCheck check;
  check.valid = true;
  check.count = count;
  return check;
}

void WriteAsList(Console& out, std::span<const char> file, std::size_t count, bool utf8) {
  auto write_field = [&](std::string_view field) {
    if (!utf8) {
      WriteText(out, field);
      return;
    }
    for (char c : field) WriteText(out, Utf8OfCodePage437(c));
  };
  // An empty line has no columns, so WriteLineEntry adds no entry for it.
  if (count == 0) WriteText(out, "\r\n");
  for (std::size_t index = 0; index < count; ++index) {
    StoredEntry entry = EntryOf(file, index);
    // Column 1 goes out untrimmed at its full 20 characters, so that column 3 starts at position
    // 21, where ColumnsOfLine cuts.
    write_field(entry.column1);
    write_field(entry.column3);
    WriteText(out, "\r\n");
  }
}

}  // namespace asc2grp
