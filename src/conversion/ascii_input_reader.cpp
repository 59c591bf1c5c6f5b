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

void FindCtrlZ(AsciiInputReader& reader) {
  const InputBuffer& input = reader.input;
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

}  // namespace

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

AsciiInputReader StartAsciiInputReader(Console& console, InputBuffer& input,
                                       ListEncoding encoding) {
  AsciiInputReader reader{.console = console,
                          .input = input,
                          .limit = 0,
                          .may_wait = console.platform.ReadMayWait(input.file),
                          .encoding = encoding};
  FindCtrlZ(reader);
  if (encoding == ListEncoding::Utf8) DropByteOrderMark(reader);
  return reader;
}

void NoteListStart(AsciiInputReader& reader, const GroupEntry& first_line) {
  // An editor's "Unicode" is UTF-16, marked little- or big-endian: read as code page 437,
  // every other byte of it is a NUL. (In UTF-8 the columns hold code page 437 already.)
  const std::string_view start = first_line.Column1.View();
  reader.look.begins_utf16_mark = reader.encoding == ListEncoding::CodePage437 &&
                                  (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"));
}

void NoteNonAsciiColumns(AsciiInputReader& reader, const GroupEntry& entry) {
  reader.look.columns_not_ascii = true;
  reader.look.columns_utf8 = reader.look.columns_utf8 && IsWellFormedUtf8(entry.Column1.View()) &&
                             IsWellFormedUtf8(entry.Column3.View());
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
