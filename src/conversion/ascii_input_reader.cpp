#include "conversion/ascii_input_reader.h"

#include <algorithm>
#include <cstring>

#include "conversion/fatal_stops.h"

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
  if (ErrorCode error = RefillInput(reader.console.platform, input); error != 0) {
    RuntimeStop(reader.console, error, AsciiInputReadSite);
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

// Takes characters into `column` until it is full, the next one is a CR or a Ctrl-Z,
// or the input ends. The character that stopped it stays unread.
template <std::size_t N>
void ReadColumn(AsciiInputReader& reader, BoundedText<N>& column) {
  InputBuffer& input = reader.input;
  while (!column.Full() && HasNextByte(reader)) {
    std::size_t wanted = std::min(reader.limit - input.next, N - column.Length());
    std::size_t taken = std::min(FindCarriageReturn(reader) - input.next, wanted);
    column.Append(std::string_view(input.bytes.data() + input.next, taken));
    input.next += taken;
    if (taken < wanted) return;
  }
}

// Drops the rest of the line with its CR and an LF right after it. Stops without
// consuming anything at a Ctrl-Z.
void SkipRestOfLine(AsciiInputReader& reader) {
  InputBuffer& input = reader.input;
  while (HasNextByte(reader)) {
    input.next = FindCarriageReturn(reader);
    if (input.next == reader.limit) continue;
    ++input.next;  // the CR
    if (HasNextByte(reader) && input.bytes[input.next] == LineFeed) ++input.next;
    return;
  }
}

}  // namespace

AsciiInputReader StartAsciiInputReader(Console& console, InputBuffer& input) {
  AsciiInputReader reader{.console = console,
                          .input = input,
                          .limit = 0,
                          .may_wait = console.platform.ReadMayWait(input.file)};
  FindCtrlZ(reader);
  return reader;
}

void ReadLineAcrossBlocks(AsciiInputReader& reader, GroupEntry& entry) {
  entry.Column1.Clear();
  entry.Column3.Clear();
  ReadColumn(reader, entry.Column1);
  ReadColumn(reader, entry.Column3);
  SkipRestOfLine(reader);
}

}  // namespace asc2grp
