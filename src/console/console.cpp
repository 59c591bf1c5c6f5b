/*
 * Gathers the program's output in the buffer inside Console and reads typed lines through an
 * InputBuffer that the console points to. Text goes into `pending`, and `pending_length` is raised
 * after the copy; WritePendingOutput hands the stored bytes to the platform in one write. A typed
 * read flushes first, then takes blocks from the InputBuffer until a line feed or the end of
 * input. Failed writes and reads leave through the `on_failure` handler, except in
 * WritePendingOutput, which returns the result to its caller.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/standard_streams.h"
#include "text/number_layout.h"

namespace asc2grp {
namespace {

[[noreturn]] void FailConsole(Console& console, const IoResult& failure,
                              ConsoleOperation operation) {
  console.on_failure(console, failure, operation);
  std::abort();  // a failure handler ends the process; one that returns is a broken program
}

}  // namespace

Console StartOutputConsole(Platform& platform, ConsoleFailureHandler on_failure) {
  return Console{.platform = platform,
                 .on_failure = on_failure,
                 .typed = nullptr,
                 .on_terminal = platform.IsTerminal(StandardOutput),
                 .last_write_milliseconds = platform.MonotonicMilliseconds(),
                 .echo_typed = false,
                 .counter_on_line = false,
                 .pending_length = 0,
                 .pending = {}};
}

// The console keeps a pointer to `typed`, so the buffer must outlive it. Console holds atomics and
// can be neither copied nor moved: it is built in the caller's own object by returning the braces
// directly.
Console StartConsole(Platform& platform, InputBuffer& typed, ConsoleFailureHandler on_failure) {
  typed.file = StandardInput;
  return Console{.platform = platform,
                 .on_failure = on_failure,
                 .typed = &typed,
                 .on_terminal = platform.IsTerminal(StandardOutput),
                 .last_write_milliseconds = platform.MonotonicMilliseconds(),
                 .echo_typed = !platform.IsTerminal(StandardInput),
                 .counter_on_line = false,
                 .pending_length = 0,
                 .pending = {}};
}

// The result points into `console` itself, so it is good as long as that object lives.
EndingOutput EndingOutputOf(Console& console) {
  const bool one_screen = console.on_terminal && console.platform.IsTerminal(StandardError);
  return {.output = console.pending.data(),
          .output_length = &console.pending_length,
          .last_line = &console.stop_line,
          .line_lead = one_screen ? "\r\n" : ""};
}

IoResult WritePendingOutput(Console& console) {
  const std::size_t length = console.pending_length.load(std::memory_order_relaxed);
  // Emptied before the bytes go: a signal that ends the process while they are being
  // written must not write them a second time.
  console.pending_length.store(0, std::memory_order_release);
  if (length == 0) return {};
  // The bytes still stand in the buffer although the length is already 0. " 7\r" sets the flag and
  // "text\r\n" clears it; an empty flush has returned above and leaves it as the last write set
  // it.
  console.counter_on_line = console.pending[length - 1] == '\r';
  if (console.on_terminal)
    console.last_write_milliseconds = console.platform.MonotonicMilliseconds();
  return console.platform.Write(StandardOutput, {console.pending.data(), length});
}

void FlushConsole(Console& console) {
  if (IoResult written = WritePendingOutput(console); written.error != 0) {
    FailConsole(console, written, ConsoleOperation::Write);
  }
}

// With the last write at 1000 ms, a step at 1019 keeps its bytes and one at 1020 sends them.
void EndFrameIfDue(Console& console) {
  std::int64_t now = console.platform.MonotonicMilliseconds();
  if (now - console.last_write_milliseconds >= FrameMilliseconds) FlushConsole(console);
}

void FlushBeforeWaiting(Console& console) {
  if (console.on_terminal) FlushConsole(console);
}

void WriteTextInPieces(Console& console, std::string_view text) {
  while (!text.empty()) {
    // The buffer is flushed when more text is waiting, not as soon as it fills. With 2 bytes of
    // room and a text of 5, 2 are stored, the buffer goes out, and 3 stay stored.
    if (console.pending_length.load(std::memory_order_relaxed) == console.pending.size()) {
      FlushConsole(console);
    }
    const std::size_t length = console.pending_length.load(std::memory_order_relaxed);
    std::size_t taken = std::min(console.pending.size() - length, text.size());
    std::memcpy(console.pending.data() + length, text.data(), taken);
    console.pending_length.store(length + taken, std::memory_order_release);
    text.remove_prefix(taken);
  }
}

void WriteLines(Console& console, std::string_view text) {
  (void)WithHostLineEnds(console.platform, text, [&console](std::string_view piece) {
    // WriteText gives no result to pass on: a failed write goes to the failure handler.
    WriteText(console, piece);
    return true;
  });
}

void WriteNumber(Console& console, std::int32_t value, std::size_t width) {
  std::array<char, MaxNumberLength> field;
  std::size_t length = LayOutNumber(value, {.width = width}, field);
  WriteText(console, {field.data(), length});
}

void WriteLineEnd(Console& console) {
  WriteText(console, "\r\n");
  EndStep(console);
}

namespace {

// Collects one typed line's characters into `answer`, echoing them when asked to.
struct TypedLine {
  Console& console;
  TypedAnswer& answer;
  std::size_t max_length;

  // Keeps what fits and echoes the whole piece. With a maximum of 12 and 8 characters held, a
  // piece of 9 adds 4 and sets `cut`, which later pieces cannot clear.
  void Take(std::string_view piece) const {
    BoundedText<255>& field = answer.text;
    std::size_t room = max_length - field.Length();
    field.Append(std::string_view(piece.data(), std::min(piece.size(), room)));
    answer.cut = answer.cut || piece.size() > room;
    if (console.echo_typed) WriteText(console, piece);
  }
};

}  // namespace

TypedAnswer ReadTypedField(Console& console, std::size_t max_length) {
  // The prompt must be on the screen before the program waits.
  FlushConsole(console);
  TypedAnswer answer;
  TypedLine line{console, answer, std::min(max_length, answer.text.Capacity)};
  bool any_byte = false;
  // A console without a reader asks nothing: a read here is a broken program.
  if (console.typed == nullptr) std::abort();
  InputBuffer& typed = *console.typed;
  // A CR at the end of a block is held back until the next byte tells whether it is the
  // CR of a CR LF line end, which is dropped.
  bool held_return = false;
  for (;;) {
    // Bytes left over from an earlier read are used first, so lines that arrived together in one
    // block are not lost between calls.
    if (typed.Empty()) {
      if (IoResult read = RefillInput(console.platform, typed); read.error != 0) {
        FailConsole(console, read, ConsoleOperation::TypedRead);
      }
      if (typed.exhausted) break;
    }
    any_byte = true;
    const char* block = typed.bytes.data() + typed.next;
    std::size_t available = typed.end - typed.next;
    const char* line_feed = static_cast<const char*>(std::memchr(block, '\n', available));
    std::size_t length =
        line_feed == nullptr ? available : static_cast<std::size_t>(line_feed - block);
    // Steps past the line feed too, so the next call starts at the following line.
    typed.next += line_feed == nullptr ? length : length + 1;
    std::string_view piece(block, length);
    // After "a\r", a block starting with LF drops the CR, while a block "b\n" puts it back ahead
    // of the "b".
    if (held_return && !(line_feed != nullptr && piece.empty())) line.Take("\r");
    held_return = false;
    if (!piece.empty() && piece.back() == '\r') {
      piece.remove_suffix(1);
      held_return = line_feed == nullptr;
    }
    line.Take(piece);
    if (line_feed != nullptr) break;
  }
  // Input ended right after a CR, so no LF can follow and the CR belongs to the answer.
  if (held_return) line.Take("\r");
  answer.missing = !any_byte;
  if (console.echo_typed && !answer.missing) WriteLineEnd(console);
  return answer;
}

}  // namespace asc2grp
