#include "conversion/entry_reader.h"

#include <algorithm>
#include <cstring>

#include "conversion/fatal_stops.h"

namespace asc2grp {
namespace {

void FindEndMark(ListReader& list) {
  const InputBuffer& input = list.input;
  const char* block = input.bytes.data();
  const void* end_mark = std::memchr(block + input.next, EndMark, input.end - input.next);
  list.limit = end_mark == nullptr
                   ? input.end
                   : static_cast<std::size_t>(static_cast<const char*>(end_mark) - block);
}

}  // namespace

bool HasNextByte(ListReader& list) {
  InputBuffer& input = list.input;
  if (input.next < list.limit) return true;
  if (list.limit < input.end) return false;  // a Ctrl-Z
  if (ErrorCode error = RefillInput(list.console.platform, input); error != 0) {
    RuntimeStop(list.console, error, AsciiInputReadSite);
  }
  FindEndMark(list);
  return input.next < list.limit;
}

namespace {

// The position of the first CR from `input.next` on in this block, or the limit.
std::size_t FindLineEnd(const ListReader& list) {
  const char* block = list.input.bytes.data();
  const void* line_end =
      std::memchr(block + list.input.next, LineEnd, list.limit - list.input.next);
  return line_end == nullptr ? list.limit
                             : static_cast<std::size_t>(static_cast<const char*>(line_end) - block);
}

// Takes characters into `column` until it is full, the next one is a CR or a Ctrl-Z,
// or the input ends. The character that stopped it stays unread.
template <std::size_t N>
void ReadColumn(ListReader& list, BoundedText<N>& column) {
  InputBuffer& input = list.input;
  while (!column.Full() && HasNextByte(list)) {
    std::size_t wanted = std::min(list.limit - input.next, N - column.Length());
    std::size_t taken = std::min(FindLineEnd(list) - input.next, wanted);
    column.Append(std::string_view(input.bytes.data() + input.next, taken));
    input.next += taken;
    if (taken < wanted) return;
  }
}

// Drops the rest of the line with its CR and an LF right after it. Stops without
// consuming anything at a Ctrl-Z.
void SkipRestOfLine(ListReader& list) {
  InputBuffer& input = list.input;
  while (HasNextByte(list)) {
    input.next = FindLineEnd(list);
    if (input.next == list.limit) continue;
    ++input.next;  // the CR
    if (HasNextByte(list) && input.bytes[input.next] == LineFeed) ++input.next;
    return;
  }
}

}  // namespace

ListReader StartListReader(Console& console, InputBuffer& input) {
  ListReader list{.console = console, .input = input, .limit = 0};
  FindEndMark(list);
  return list;
}

void ReadLineAcrossBlocks(ListReader& list, GroupEntry& entry) {
  entry.Column1.Clear();
  entry.Column3.Clear();
  ReadColumn(list, entry.Column1);
  ReadColumn(list, entry.Column3);
  SkipRestOfLine(list);
}

}  // namespace asc2grp
