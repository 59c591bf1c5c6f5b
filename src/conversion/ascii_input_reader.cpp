#include "conversion/ascii_input_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "conversion/fatal_stops.h"
#include "text/code_page_437.h"
#include "text/number_layout.h"
#include "text/utf8.h"

namespace asc2grp {
namespace {

bool IsUtf16(const AsciiInputReader& reader) {
  return reader.encoding == ListEncoding::Utf16LowByteFirst ||
         reader.encoding == ListEncoding::Utf16HighByteFirst;
}

void FindCtrlZ(AsciiInputReader& reader) {
  const InputBuffer& input = reader.input;
  if (IsUtf16(reader)) {
    reader.limit = input.end;
    return;
  }
  const char* block = input.bytes.data();
  const void* end_mark = std::memchr(block + input.next, CtrlZ, input.end - input.next);
  reader.limit = end_mark == nullptr
                     ? input.end
                     : static_cast<std::size_t>(static_cast<const char*>(end_mark) - block);
}

}  // namespace

bool HasNextByte(AsciiInputReader& reader) {
  InputBuffer& input = reader.input;
  if (input.next < reader.limit) return true;
  if (reader.limit < input.end) return false;  // a Ctrl-Z
  // The list may come slowly: what the screen should show goes out before the wait.
  if (reader.may_wait && !input.exhausted) FlushBeforeWaiting(reader.console);
  if (IoResult read = RefillInput(reader.console.platform, input); read.error != 0) {
    RuntimeStop(reader.console, read.error, AsciiInputReadSite);
  }
  FindCtrlZ(reader);
  return input.next < reader.limit;
}

namespace {

// Reads on until the block holds `wanted` bytes from `input.next` on, or the file ends: the
// bytes not taken yet move to the block's start, and the read fills the rest. With
// `to_line_end`, a CR or a Ctrl-Z among the bytes held is enough, so that a list typed
// line by line is not waited for beyond its first line. A failed read is a runtime stop.
void ReadAhead(AsciiInputReader& reader, std::size_t wanted, bool to_line_end = false) {
  InputBuffer& input = reader.input;
  while (input.end - input.next < wanted && !input.exhausted) {
    const char* from = input.bytes.data() + input.next;
    const std::size_t held = input.end - input.next;
    if (to_line_end && (std::memchr(from, CarriageReturn, held) != nullptr ||
                        std::memchr(from, CtrlZ, held) != nullptr)) {
      break;
    }
    std::memmove(input.bytes.data(), from, held);
    input.next = 0;
    input.end = held;
    if (reader.may_wait) FlushBeforeWaiting(reader.console);
    IoResult read = reader.console.platform.Read(input.file, std::span(input.bytes).subspan(held));
    if (read.error != 0) RuntimeStop(reader.console, read.error, AsciiInputReadSite);
    input.end += read.count;
    if (read.count == 0) input.exhausted = true;
  }
  FindCtrlZ(reader);
}

// The position of the first CR from `input.next` on in this block, or the limit.
std::size_t FindCarriageReturn(const AsciiInputReader& reader) {
  const char* block = reader.input.bytes.data();
  const void* line_end =
      std::memchr(block + reader.input.next, CarriageReturn, reader.limit - reader.input.next);
  return line_end == nullptr ? reader.limit
                             : static_cast<std::size_t>(static_cast<const char*>(line_end) - block);
}

// While the list is still on its first line, an LF in the bytes just taken is noted: a
// list with LF line ends alone is one single line, which the hints after the run name.
void NoteLineFeeds(AsciiInputReader& reader, std::size_t from, std::size_t to) {
  if (reader.look.met_carriage_return || reader.look.met_line_feed || from == to) return;
  reader.look.met_line_feed =
      std::memchr(reader.input.bytes.data() + from, LineFeed, to - from) != nullptr;
}

// Takes characters into `column` until it is full, the next one is a CR or a Ctrl-Z,
// or the input ends. The character that stopped it stays unread.
template <std::size_t N>
void ReadColumn(AsciiInputReader& reader, BoundedText<N>& column) {
  InputBuffer& input = reader.input;
  while (!column.Full() && HasNextByte(reader)) {
    std::size_t wanted = std::min(reader.limit - input.next, N - column.Length());
    std::size_t taken = std::min(FindCarriageReturn(reader) - input.next, wanted);
    column.Append(std::string_view(input.bytes.data() + input.next, taken));
    NoteLineFeeds(reader, input.next, input.next + taken);
    input.next += taken;
    if (taken < wanted) return;
  }
}

// Drops the rest of the line with its CR and an LF right after it. Stops without
// consuming anything at a Ctrl-Z.
void SkipRestOfLine(AsciiInputReader& reader) {
  InputBuffer& input = reader.input;
  while (HasNextByte(reader)) {
    std::size_t from = input.next;
    input.next = FindCarriageReturn(reader);
    NoteLineFeeds(reader, from, input.next);
    if (input.next == reader.limit) continue;
    ++input.next;  // the CR
    reader.look.met_carriage_return = true;
    if (HasNextByte(reader) && input.bytes[input.next] == LineFeed) ++input.next;
    return;
  }
}

// The byte order mark that editors put at the start of a UTF-8 text. Bytes that start
// like it but are none are held for the first line.
void DropByteOrderMark(AsciiInputReader& reader) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  InputBuffer& input = reader.input;
  std::size_t matched = 0;
  while (matched < ByteOrderMark.size() && HasNextByte(reader) &&
         input.bytes[input.next] == ByteOrderMark[matched]) {
    ++input.next;
    ++matched;
  }
  if (matched < ByteOrderMark.size()) {
    std::copy_n(ByteOrderMark.begin(), matched, reader.held.begin());
    reader.held_length = matched;
  }
}

[[noreturn]] void ReportListLine(AsciiInputReader& reader, std::string_view lead,
                                 std::string_view rest, ErrorCode code) {
  std::array<char, MaxNumberLength> number;
  std::size_t length = LayOutNumber(static_cast<std::int64_t>(reader.lines_started), {}, number);
  BoundedText<80> message(lead);
  message.Append({number.data(), length});
  message.Append(rest);
  ReportAndStop(reader.console, message.View(), code);
}

// The most bytes the characters of the two columns take in UTF-8; bytes held from a byte
// order mark that was none are the first of them.
constexpr std::size_t MostUtf8Bytes = 4 * ListColumnsWidth;

void ReadUtf8EntryLine(AsciiInputReader& reader, GroupEntry& entry) {
  ++reader.lines_started;
  InputBuffer& input = reader.input;
  // The line's first bytes, as many as its first 47 characters can take, up to its CR.
  std::array<char, MostUtf8Bytes> raw;
  std::size_t length = std::exchange(reader.held_length, 0);
  std::copy_n(reader.held.begin(), length, raw.begin());
  while (length < raw.size() && HasNextByte(reader)) {
    std::size_t available = std::min(reader.limit, FindCarriageReturn(reader)) - input.next;
    std::size_t taken = std::min(available, raw.size() - length);
    std::copy_n(input.bytes.data() + input.next, taken,
                raw.begin() + static_cast<std::ptrdiff_t>(length));
    NoteLineFeeds(reader, input.next, input.next + taken);
    input.next += taken;
    length += taken;
    if (taken < available || input.next < reader.limit) break;  // the CR, or the room, is reached
  }
  // The characters, each turned into its code page 437 byte.
  std::array<char, ListColumnsWidth> columns;
  std::size_t count = 0;
  std::string_view rest(raw.data(), length);
  while (count < columns.size() && !rest.empty()) {
    Utf8Character character = DecodeUtf8(rest);
    if (character.length == 0) ReportListLine(reader, "List line ", " is not UTF-8.", ListNotUtf8);
    int byte = CodePage437OfUnicode(character.code);
    if (byte < 0) {
      ReportListLine(reader, "List line ", " holds a character code page 437 lacks.",
                     ListCharacterLacking);
    }
    columns[count++] = static_cast<char>(byte);
    rest.remove_prefix(character.length);
  }
  CutEntryLine({columns.data(), count}, entry);
  SkipRestOfLine(reader);
}

// What PeekUtf16Unit finds where no whole code unit stands.
constexpr int NoUnit = -1;    // the list has ended: the end of the file, or a Ctrl-Z met
constexpr int HalfUnit = -2;  // the file ends one byte later

// The UTF-16 code unit whose two bytes stand at `at` in the block.
int Utf16UnitAt(const AsciiInputReader& reader, std::size_t at) {
  const unsigned first = static_cast<unsigned char>(reader.input.bytes[at]);
  const unsigned second = static_cast<unsigned char>(reader.input.bytes[at + 1]);
  return static_cast<int>(reader.encoding == ListEncoding::Utf16LowByteFirst ? first | second << 8
                                                                             : first << 8 | second);
}

// PeekUtf16Unit's way where the block holds less than the unit, or the list has ended.
int PeekUtf16UnitAtEdge(AsciiInputReader& reader, std::size_t ahead) {
  InputBuffer& input = reader.input;
  if (reader.limit < input.end) return NoUnit;
  ReadAhead(reader, ahead + 2);
  const std::size_t held = input.end - input.next;
  if (held <= ahead) return NoUnit;
  if (held == ahead + 1) return HalfUnit;
  return Utf16UnitAt(reader, input.next + ahead);
}

// The UTF-16 code unit `ahead` bytes after `input.next`, read on where the block holds less.
// Asked for every character of a UTF-16 list, so the usual unit is taken right here.
inline int PeekUtf16Unit(AsciiInputReader& reader, std::size_t ahead = 0) {
  const InputBuffer& input = reader.input;
  if (reader.limit < input.end || input.end - input.next < ahead + 2) {
    return PeekUtf16UnitAtEdge(reader, ahead);
  }
  return Utf16UnitAt(reader, input.next + ahead);
}

// A Ctrl-Z ends the list wherever it stands: once met, the reader stops before it, as
// it stops before the byte 1A of a list in code page 437.
void NoteUtf16CtrlZ(AsciiInputReader& reader) { reader.limit = reader.input.next; }

bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

[[noreturn]] void ReportNotUtf16(AsciiInputReader& reader) {
  ReportListLine(reader, "List line ", " is not UTF-16.", ListNotUtf8);
}

// Drops the rest of the line with its CR and an LF right after it, a character at a time:
// the rest is skipped unread, as in any list, but a file that ends in half a character is
// no UTF-16. Stops without consuming anything at a Ctrl-Z.
void SkipRestOfUtf16Line(AsciiInputReader& reader) {
  InputBuffer& input = reader.input;
  for (int unit = PeekUtf16Unit(reader); unit != NoUnit; unit = PeekUtf16Unit(reader)) {
    if (unit == HalfUnit) ReportNotUtf16(reader);
    if (unit == CtrlZ) {
      NoteUtf16CtrlZ(reader);
      return;
    }
    input.next += 2;
    if (unit == LineFeed && !reader.look.met_carriage_return) reader.look.met_line_feed = true;
    if (unit == CarriageReturn) {
      reader.look.met_carriage_return = true;
      if (PeekUtf16Unit(reader) == LineFeed) input.next += 2;
      break;
    }
  }
  // A Ctrl-Z right at the start of the next line ends the list before it.
  if (PeekUtf16Unit(reader) == CtrlZ) NoteUtf16CtrlZ(reader);
}

// ReadEntryLine's way for a list in UTF-16: the first 47 characters of the line, each one
// or two code units, turned into code page 437 before the columns are cut.
void ReadUtf16EntryLine(AsciiInputReader& reader, GroupEntry& entry) {
  ++reader.lines_started;
  InputBuffer& input = reader.input;
  std::array<char, ListColumnsWidth> columns;
  std::size_t count = 0;
  while (count < columns.size()) {
    const int unit = PeekUtf16Unit(reader);
    if (unit == NoUnit || unit == CarriageReturn) break;
    if (unit == CtrlZ) {
      NoteUtf16CtrlZ(reader);
      break;
    }
    if (unit == HalfUnit || IsLowSurrogate(unit)) ReportNotUtf16(reader);
    char32_t code = static_cast<char32_t>(unit);
    std::size_t length = 2;
    if (IsHighSurrogate(unit)) {
      const int low = PeekUtf16Unit(reader, 2);
      if (!IsLowSurrogate(low)) ReportNotUtf16(reader);
      code = 0x10000 + (static_cast<char32_t>(unit - 0xD800) << 10) +
             static_cast<char32_t>(low - 0xDC00);
      length = 4;
    }
    if (unit == LineFeed && !reader.look.met_carriage_return) reader.look.met_line_feed = true;
    const int byte = CodePage437OfUnicode(code);
    if (byte < 0) {
      ReportListLine(reader, "List line ", " holds a character code page 437 lacks.",
                     ListCharacterLacking);
    }
    columns[count++] = static_cast<char>(byte);
    input.next += length;
  }
  CutEntryLine({columns.data(), count}, entry);
  SkipRestOfUtf16Line(reader);
}

// Whether `line`, the first bytes of a list's first line, has a NUL at every other byte and
// none between, as UTF-16 has wherever its characters are among the first 256 of Unicode.
bool LooksLikeUtf16(std::string_view line) {
  if (line.size() < 2) return false;
  const std::size_t first_nul = line[0] == '\0' ? 0 : 1;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if ((line[at] == '\0') != (at % 2 == first_nul)) return false;
  }
  return true;
}

// The kind of file that is no text whose first bytes `start` are.
NonTextFile NonTextFileOf(std::string_view start) {
  if (start.starts_with("PK\x03\x04")) return NonTextFile::Zip;
  if (start.starts_with("%PDF-")) return NonTextFile::Pdf;
  if (start.starts_with("\x89PNG")) return NonTextFile::Png;
  if (start.starts_with("GIF8")) return NonTextFile::Gif;
  if (start.starts_with("\xFF\xD8\xFF")) return NonTextFile::Jpeg;
  return NonTextFile::None;
}

// Looks at the list's first line, its first 94 bytes at most, once: for a UTF-16 byte order
// mark, which decides how the list is read, and for what the hints after the run name.
void LookAtListStart(AsciiInputReader& reader) {
  constexpr std::size_t LookedAt = 2 * ListColumnsWidth;
  static_assert(LookedAt <= InputBlockSize, "the start of the list is looked at in one block");
  InputBuffer& input = reader.input;
  ReadAhead(reader, LookedAt, true);
  std::string_view start(input.bytes.data() + input.next,
                         std::min(input.end - input.next, LookedAt));
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    reader.encoding =
        start[0] == '\xFF' ? ListEncoding::Utf16LowByteFirst : ListEncoding::Utf16HighByteFirst;
    input.next += 2;
    FindCtrlZ(reader);
    if (PeekUtf16Unit(reader) == CtrlZ) NoteUtf16CtrlZ(reader);
    return;
  }
  // The first line as a list in code page 437 or UTF-8 has it: up to its CR or a Ctrl-Z.
  start = start.substr(0, std::min(start.find(CarriageReturn), start.find(CtrlZ)));
  reader.look.utf16_without_mark = LooksLikeUtf16(start);
  reader.look.begins_like = NonTextFileOf(start);
}

}  // namespace

void ReadUnicodeEntryLine(AsciiInputReader& reader, GroupEntry& entry) {
  if (IsUtf16(reader)) {
    ReadUtf16EntryLine(reader, entry);
  } else {
    ReadUtf8EntryLine(reader, entry);
  }
}

AsciiInputReader StartAsciiInputReader(Console& console, InputBuffer& input,
                                       ListEncoding encoding) {
  AsciiInputReader reader{.console = console,
                          .input = input,
                          .limit = 0,
                          .may_wait = console.platform.ReadMayWait(input.file),
                          .encoding = encoding};
  FindCtrlZ(reader);
  LookAtListStart(reader);
  if (reader.encoding == ListEncoding::Utf8) DropByteOrderMark(reader);
  return reader;
}

void NoteNonAsciiColumns(AsciiInputReader& reader, LineColumns columns) {
  reader.look.columns_not_ascii = true;
  reader.look.columns_utf8 = reader.look.columns_utf8 && IsWellFormedUtf8(columns.column1) &&
                             IsWellFormedUtf8(columns.column3);
}

void ReadEntryLine(AsciiInputReader& reader, GroupEntry& entry) {
  entry.Column2.Clear();
  entry.Column4.Clear();
  if (reader.encoding != ListEncoding::CodePage437) {
    ReadUnicodeEntryLine(reader, entry);
    return;
  }
  bool plain;
  if (std::string_view line; TakeWholeLine(reader, line, plain)) {
    CutEntryLine(line, entry);
    return;
  }
  ReadLineAcrossBlocks(reader, entry);
}

void ReadLineAcrossBlocks(AsciiInputReader& reader, GroupEntry& entry) {
  entry.Column1.Clear();
  entry.Column3.Clear();
  ReadColumn(reader, entry.Column1);
  ReadColumn(reader, entry.Column3);
  NoteColumns(reader, entry);
  SkipRestOfLine(reader);
}

}  // namespace asc2grp
