#include "conversion/entry_reader.h"

#include <algorithm>
#include <cstring>

#include "conversion/fatal_stops.h"

namespace asc2grp {
namespace {

// True when a byte is ready at `input.next`, reading the next block when needed.
bool HasNextByte(Console& console, InputBuffer& input) {
  if (!input.Empty()) return true;
  if (ErrorCode error = RefillInput(console.platform, input); error != 0) {
    RuntimeStop(console, error, AsciiInputReadSite);
  }
  return !input.Empty();
}

// How many of the `length` bytes at `begin` come before the first CR or Ctrl-Z.
std::size_t LengthBeforeLineStop(const char* begin, std::size_t length) {
  if (const void* line_end = std::memchr(begin, LineEnd, length); line_end != nullptr) {
    length = static_cast<std::size_t>(static_cast<const char*>(line_end) - begin);
  }
  if (const void* end_mark = std::memchr(begin, EndMark, length); end_mark != nullptr) {
    length = static_cast<std::size_t>(static_cast<const char*>(end_mark) - begin);
  }
  return length;
}

// Takes characters into `column` until it is full, the next one is a CR or a Ctrl-Z,
// or the input ends. The character that stopped it stays unread.
template <std::size_t N>
void ReadColumn(Console& console, InputBuffer& input, BoundedText<N>& column) {
  while (!column.Full() && HasNextByte(console, input)) {
    const char* begin = input.bytes.data() + input.next;
    std::size_t wanted = std::min(input.end - input.next, N - column.Length());
    std::size_t taken = LengthBeforeLineStop(begin, wanted);
    column.Append(std::string_view(begin, taken));
    input.next += taken;
    if (taken < wanted) return;
  }
}

// Drops the rest of the line with its CR and an LF right after it. Stops without
// consuming anything at a Ctrl-Z.
void SkipRestOfLine(Console& console, InputBuffer& input) {
  while (HasNextByte(console, input)) {
    const char* begin = input.bytes.data() + input.next;
    std::size_t available = input.end - input.next;
    std::size_t skipped = LengthBeforeLineStop(begin, available);
    input.next += skipped;
    if (skipped == available) continue;
    if (begin[skipped] == EndMark) return;
    ++input.next;  // the CR
    if (HasNextByte(console, input) && input.bytes[input.next] == LineFeed) ++input.next;
    return;
  }
}

}  // namespace

void ReadEntryLine(Console& console, InputBuffer& input, GroupEntry& entry) {
  entry.Column1.Clear();
  entry.Column2.Clear();
  entry.Column3.Clear();
  entry.Column4.Clear();
  ReadColumn(console, input, entry.Column1);
  ReadColumn(console, input, entry.Column3);
  SkipRestOfLine(console, input);
}

bool AtEndOfInput(Console& console, InputBuffer& input) {
  return !HasNextByte(console, input) || input.bytes[input.next] == EndMark;
}

}  // namespace asc2grp
