#include "grpview/group_view.h"

#include <array>

#include "text/code_page_437.h"
#include "text/number_layout.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

namespace asc2grp {
namespace {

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
void WriteEscaped(Console& out, std::string_view lead, unsigned code, std::size_t digits) {
  std::array<char, MaxNumberLength> laid;
  std::size_t length = LayOutNumber(code, {.width = digits, .base = 16, .fill = '0'}, laid);
  WriteText(out, lead);
  WriteText(out, {laid.data(), length});
}

// Shows `text` on today's terminals: code page 437 as UTF-8, or as it is when
// `utf8_already`; control characters as \xHH either way. `raw` keeps every byte.
void WriteShown(Console& out, std::string_view text, bool raw, bool utf8_already = false) {
  if (raw) {
    WriteText(out, text);
    return;
  }
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      WriteEscaped(out, "\\x", code, 2);
    } else {
      WriteText(out, utf8_already ? std::string_view(&c, 1) : Utf8OfCodePage437(c));
    }
  }
}

// A file name as its user knows it: UTF-8 when it is that already, as the names typed on
// today's systems are, and code page 437 otherwise, as the converter makes them from
// accented letters.
void WriteShownName(Console& out, std::string_view name, bool raw) {
  WriteShown(out, name, raw, IsWellFormedUtf8(name));
}

// Writes `text` shown and filled up with blanks to `width` characters on the screen.
void WriteShownPadded(Console& out, std::string_view text, std::size_t width, bool raw) {
  WriteShown(out, text, raw);
  std::size_t shown = 0;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    shown += !raw && (code < 0x20 || code == 0x7F) ? 4 : 1;
  }
  for (; shown < width; ++shown) WriteText(out, " ");
}

void WriteJsonString(Console& out, std::string_view text, bool code_page_437) {
  WriteText(out, "\"");
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      const char escaped[2] = {'\\', c};
      WriteText(out, {escaped, 2});
    } else if (code < 0x20 || code == 0x7F) {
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

GroupFileCheck CheckGroupFile(std::span<const char> bytes, std::size_t size) {
  if (size < GroupHeaderSize) return Fault(size, "the file ends before its 2-byte header");
  std::size_t count = static_cast<unsigned char>(bytes[0]) |
                      static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8;
  if (count > GroupCapacity) return Fault(0, "the header counts more than 99 entries");
  for (std::size_t index = 0; index < count; ++index) {
    std::size_t start = GroupFileSize(index);
    if (size < start + GroupEntrySize) {
      return Fault(size, "the file ends inside an entry the header counts");
    }
    for (const FixedByte& fixed : FixedBytes) {
      if (bytes[start + fixed.offset] != fixed.value) {
        BoundedText<120> what("expected ");
        what.Append(fixed.name);
        return Fault(start + fixed.offset, what.View());
      }
    }
  }
  if (size > GroupFileSize(count)) {
    return Fault(GroupFileSize(count), "bytes follow the last entry the header counts");
  }
  GroupFileCheck check;
  check.valid = true;
  check.count = count;
  return check;
}

StoredEntry EntryOf(std::span<const char> file, std::size_t index) {
  const char* entry = file.data() + GroupFileSize(index);
  return {{entry + Column1Offset, Column1Width},
          {entry + Column2Offset, Column2Width},
          {entry + Column3Offset, Column3Width},
          {entry + Column4Offset, Column4Width}};
}

void ShowTable(Console& out, std::string_view name, std::span<const char> file, std::size_t count,
               bool raw) {
  WriteShownName(out, name, raw);
  WriteText(out, count == 1 ? ": 1 entry\n" : ": ");
  if (count != 1) {
    WriteNumber(out, static_cast<std::int32_t>(count), 0);
    WriteText(out, " entries\n");
  }
  if (count == 0) return;
  WriteText(out,
            " #  column 1             | column 2                    | "
            "column 3                    | column 4\n");
  for (std::size_t index = 0; index < count; ++index) {
    StoredEntry entry = EntryOf(file, index);
    WriteNumber(out, static_cast<std::int32_t>(index + 1), 2);
    WriteText(out, "  ");
    WriteShownPadded(out, TrimBlanks(entry.column1), Column1Width, raw);
    WriteText(out, " | ");
    WriteShownPadded(out, TrimBlanks(entry.column2), Column2Width, raw);
    WriteText(out, " | ");
    WriteShownPadded(out, TrimBlanks(entry.column3), Column3Width, raw);
    std::string_view column4 = TrimBlanks(entry.column4);
    WriteText(out, column4.empty() ? " |" : " | ");
    WriteShown(out, column4, raw);
    WriteText(out, "\n");
  }
}

void ShowJson(Console& out, std::string_view name, std::span<const char> file,
              const GroupFileCheck& check) {
  WriteText(out, "{\"name\": ");
  // A JSON document is UTF-8: a name that is not, as the converter makes them from an
  // identifier with accented letters, is code page 437 like the entries.
  WriteJsonString(out, name, !IsWellFormedUtf8(name));
  if (!check.valid) {
    WriteText(out, ", \"valid\": false, \"fault\": {\"offset\": ");
    WriteNumber(out, static_cast<std::int32_t>(check.offset), 0);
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
    WriteText(out, index == 0 ? "\n    {\"column1\": " : ",\n    {\"column1\": ");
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

bool FitsAList(std::span<const char> file, std::size_t count, BoundedText<120>& fault) {
  for (std::size_t index = 0; index < count; ++index) {
    StoredEntry entry = EntryOf(file, index);
    const std::string_view fields[] = {entry.column1, entry.column3};
    bool fits = TrimBlanks(entry.column2).empty() && TrimBlanks(entry.column4).empty();
    for (std::string_view field : fields) {
      std::string_view kept = TrimBlanks(field);
      // Read back from a list, the field is trimmed and padded again: it must be so now.
      fits = fits && kept.data() == field.data() &&
             field.substr(kept.size()).find_first_not_of(' ') == std::string_view::npos &&
             field.find_first_of("\r\x1a") == std::string_view::npos;
    }
    if (!fits) {
      std::array<char, MaxNumberLength> number;
      std::size_t length = LayOutNumber(static_cast<std::int64_t>(index + 1), {}, number);
      fault.Assign("entry ");
      fault.Append({number.data(), length});
      fault.Append(" cannot be written as a line of a list");
      return false;
    }
  }
  return true;
}

void WriteAsList(Console& out, std::span<const char> file, std::size_t count, bool utf8) {
  auto write_field = [&](std::string_view field) {
    if (!utf8) {
      WriteText(out, field);
      return;
    }
    for (char c : field) WriteText(out, Utf8OfCodePage437(c));
  };
  if (count == 0) WriteText(out, "\r\n");
  for (std::size_t index = 0; index < count; ++index) {
    StoredEntry entry = EntryOf(file, index);
    write_field(entry.column1);
    write_field(entry.column3);
    WriteText(out, "\r\n");
  }
}

}  // namespace asc2grp
