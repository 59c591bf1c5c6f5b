#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/input_buffer.h"
#include "platform/platform.h"
#include "platform_limits.h"
#include "text/bounded_text.h"

namespace asc2grp {

struct Console;

// The console's two operations that can fail.
enum class ConsoleOperation { Write, TypedRead };

// What the console calls when one of its operations fails, with the failed call's result.
// It must end the process: the program that runs the console decides how it is told.
using ConsoleFailureHandler = void (*)(Console& console, const IoResult& failure,
                                       ConsoleOperation operation);

// On a terminal the screen is handed what the console holds at most this long after a
// step: a person sees one frame in a sixtieth of a second, not every counter.
constexpr std::int64_t FrameMilliseconds = 20;

// The text console on the standard streams. Output is gathered in `pending` and goes out
// before each typed read, before a stop, at exit, and when the buffer is full. On a
// terminal it also goes out in frames: at the end of a step (a line, a counter with its
// return) when a frame has passed since the last write, and before the program waits
// for the list or for an open. The bytes are the same either way.
struct Console {
  Platform& platform;
  ConsoleFailureHandler on_failure;
  // Standard input's reader, also the list's when its name is left empty; none for a
  // console that only writes.
  InputBuffer* typed;
  bool on_terminal;  // standard output is a terminal
  std::int64_t last_write_milliseconds = 0;
  bool echo_typed;  // standard input is not a terminal, so nothing echoes the answers
  // What was written last ends in a lone CR: a counter stands on the current line, and the
  // next write overwrites it.
  bool counter_on_line = false;
  // How many bytes of `pending` are stored, each text taken in whole: a signal that ends
  // the process in the middle of a text's storing writes those before it (EndingOutput).
  std::atomic<std::size_t> pending_length = 0;
  std::array<char, ConsoleBufferSize> pending;
  // A line for standard error that either stop writes after its own lines, and a signal
  // that ends the process after what the console holds: the run's word on what it leaves
  // behind it. None while there is nothing to say.
  std::atomic<const StoredLine*> stop_line = nullptr;
};

// What a signal that ends the process writes of `console`: what it holds, then its stop
// line. Where both streams are one screen, the line starts below whatever stands on the
// current one: a counter, a line being typed, the terminal's ^C.
[[nodiscard]] EndingOutput EndingOutputOf(Console& console);

// Brings the console up on the standard streams; `typed` becomes standard input's buffer.
// A failed read or write is handed to `on_failure`, which ends the process.
[[nodiscard]] Console StartConsole(Platform& platform, InputBuffer& typed,
                                   ConsoleFailureHandler on_failure);
// Brings up a console that only writes, on standard output, for a tool that asks nothing:
// it keeps no buffer for standard input. A failed write is handed to `on_failure`.
[[nodiscard]] Console StartOutputConsole(Platform& platform, ConsoleFailureHandler on_failure);

// Writes everything gathered so far. A failed write goes to the failure handler.
void FlushConsole(Console& console);

// The end of a step: on a terminal, writes what the console holds once a frame has passed
// since its last write.
void EndFrameIfDue(Console& console);
inline void EndStep(Console& console) {
  if (console.on_terminal) EndFrameIfDue(console);
}

// The program is about to make a call that may wait, other than a typed answer's read: a
// read of the list, or the open of a file whose other end may not be there yet (a FIFO).
// On a terminal, what the console holds goes out first, so the screen is current while
// it waits; elsewhere, and with nothing held, no write is made.
void FlushBeforeWaiting(Console& console);

// The output operations write at the cursor. A write that fails goes to the failure
// handler.

// WriteText's way for a text the buffer cannot take whole: it writes the buffer out on
// the way.
void WriteTextInPieces(Console& console, std::string_view text);
// Writes `text` exactly as it is, with no line end. Called for every counter the group
// loop shows, so the usual text is copied right here.
inline void WriteText(Console& console, std::string_view text) {
  const std::size_t length = console.pending_length.load(std::memory_order_relaxed);
  // The length never passes the buffer's size; said here, so that no compiler doubts it.
  if (length > console.pending.size() || console.pending.size() - length < text.size()) {
    WriteTextInPieces(console, text);
    return;
  }
  // memcpy, which the compiler lays down inline for a text of known size, as a counter is.
  if (!text.empty()) std::memcpy(console.pending.data() + length, text.data(), text.size());
  console.pending_length.store(length + text.size(), std::memory_order_release);
}

// Writes the program's own `text` as WriteText does, with each LF in it as the host's line
// end (Platform::LineEnd): for lines of text, never for bytes that are to go as they are.
void WriteLines(Console& console, std::string_view text);

// Writes `value` in decimal, right-aligned with leading blanks in `width` columns; a
// width of 0, or one too small, gives the digits alone.
void WriteNumber(Console& console, std::int32_t value, std::size_t width);
// CR LF: the cursor goes to the start of the next line.
void WriteLineEnd(Console& console);
// A lone CR: the next write overwrites the current line, as the progress counters do.
inline void WriteReturn(Console& console) {
  WriteText(console, "\r");
  EndStep(console);
}

// Writes everything gathered so far and empties the buffer, whatever happens; returns
// the write's result. For the stops, which must not stop again.
[[nodiscard]] IoResult WritePendingOutput(Console& console);

// A typed answer: the characters kept of the line, and what the line was beside them.
struct TypedAnswer {
  BoundedText<255> text;
  bool missing = false;  // standard input ended before any byte of the line
  bool cut = false;      // the line held more characters than were kept
};

// Waits for the next typed line and returns its first `max_length` characters (at most
// 255); the rest of the line and its end (LF, and one CR before it) are dropped. The
// end of input before any byte is a missing answer, with the empty text and nothing
// echoed; an empty line is an empty answer. When standard input is not a terminal the
// whole line is echoed with a line end, so a transcript reads like the screen. A failed
// read goes to the failure handler. Only a console with a reader for standard input reads.
[[nodiscard]] TypedAnswer ReadTypedField(Console& console, std::size_t max_length);

}  // namespace asc2grp
