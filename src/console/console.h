#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/input_buffer.h"
#include "platform/platform.h"
#include "text/bounded_text.h"

namespace asc2grp {

// Enough for many groups' progress lines between two writes on a pipe or file.
constexpr std::size_t ConsoleBufferSize = 16 * 1024;

struct Console;

// The console's two operations that can fail.
enum class ConsoleOperation { Write, TypedRead };

// What the console calls when one of its operations fails, with the code of the failure.
// It must end the process: the program that runs the console decides how it is told.
using ConsoleFailureHandler = void (*)(Console& console, ErrorCode error,
                                       ConsoleOperation operation);

// The text console on the standard streams. Output is gathered in `pending`: on a
// terminal every step (a line, a counter with its return) is written at once so the
// user sees it; elsewhere it goes out before each typed read, before a stop, at exit,
// and when the buffer is full. The bytes are the same either way.
struct Console {
  Platform& platform;
  ConsoleFailureHandler on_failure;
  InputBuffer& typed;     // standard input, also the list when its name is left empty
  bool flush_every_step;  // standard output is a terminal
  bool echo_typed;        // standard input is not a terminal, so nothing echoes the answers
  std::size_t pending_length = 0;
  std::array<char, ConsoleBufferSize> pending;
};

// Brings the console up on the standard streams; `typed` becomes standard input's buffer.
// A failed read or write is handed to `on_failure`, which ends the process.
[[nodiscard]] Console StartConsole(Platform& platform, InputBuffer& typed,
                                   ConsoleFailureHandler on_failure);

// The output operations write at the cursor. A write that fails goes to the failure
// handler.
void WriteText(Console& console, std::string_view text);
// Writes `value` in decimal, right-aligned with leading blanks in `width` columns; a
// width of 0, or one too small, gives the digits alone.
void WriteNumber(Console& console, std::int32_t value, std::size_t width);
// CR LF: the cursor goes to the start of the next line.
void WriteLineEnd(Console& console);
// A lone CR: the next write overwrites the current line, as the progress counters do.
void WriteReturn(Console& console);
// Writes everything gathered so far. A failed write goes to the failure handler.
void FlushConsole(Console& console);

// " 0\r 1\r ... 99\r": every progress counter below 100, each as WriteNumber shows it in a
// width of 2 and followed by its CR.
constexpr std::size_t CounterLength = 3;
inline constexpr std::array<char, 100 * CounterLength> CounterRun = [] {
  std::array<char, 100 * CounterLength> run{};
  for (std::size_t count = 0; count < 100; ++count) {
    run[CounterLength * count] = count < 10 ? ' ' : static_cast<char>('0' + count / 10);
    run[CounterLength * count + 1] = static_cast<char>('0' + count % 10);
    run[CounterLength * count + 2] = '\r';
  }
  return run;
}();

// A progress counter: `count` written as WriteNumber does in a width of 2, then
// WriteReturn, so the next counter overwrites it in place. Written twice for every line
// of the list, so the usual case is laid down right here.
inline void WriteCounter(Console& console, std::size_t count) {
  if (count >= 100 || console.pending.size() - console.pending_length < CounterLength) {
    WriteNumber(console, static_cast<std::int32_t>(count), 2);
    WriteReturn(console);
    return;
  }
  std::memcpy(console.pending.data() + console.pending_length,
              CounterRun.data() + CounterLength * count, CounterLength);
  console.pending_length += CounterLength;
  if (console.flush_every_step) FlushConsole(console);
}

// The counters 1 to `count` one after another, as WriteCounter writes each: on a
// terminal each is its own step, elsewhere they go into the buffer at once.
void WriteCounters(Console& console, std::size_t count);

// Writes everything gathered so far and empties the buffer, whatever happens; returns
// the code of a failed write. For the stops, which must not stop again.
[[nodiscard]] ErrorCode WritePendingOutput(Console& console);

// Waits for the next typed line and returns its first `max_length` characters (at most
// 255); the rest of the line and its end (LF, and one CR before it) are dropped. The
// end of input before any byte gives the empty text. When standard input is not a
// terminal the whole line is echoed with a line end, so a transcript reads like the
// screen. A failed read goes to the failure handler.
[[nodiscard]] BoundedText<255> ReadTypedField(Console& console, std::size_t max_length);

}  // namespace asc2grp
