#include "conversion/fatal_stops.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "conversion/run_end_meanings.h"
#include "platform/standard_streams.h"
#include "text/bounded_text.h"
#include "text/number_layout.h"
#include "text/shown_text.h"

namespace asc2grp {
namespace {

// A worded report is a failure: the status must not say success.
constexpr int ReportedFailureStatus = 1;

constexpr std::size_t ReportMessageLength = 255;

// Lays `value` down as exactly `digits` digits of `base`, upper case, with leading zeros.
char* PutDigits(char* out, unsigned value, unsigned base, std::size_t digits) {
  std::array<char, MaxNumberLength> laid;
  std::size_t length = LayOutNumber(value, {.width = digits, .base = base, .fill = '0'}, laid);
  return std::copy_n(laid.begin(), length, out);
}

// A host failure without a name among the runtime stop's codes (Windows passes its own
// numbers on) is a general failure here, so that the exit status never says anything else:
// 1 would read as a worded report's status.
constexpr ErrorCode GeneralFailure = 162;
ErrorCode RuntimeErrorNumber(ErrorCode code) {
  bool named = std::any_of(RuntimeStopCodes.begin(), RuntimeStopCodes.end(),
                           [code](const RuntimeStopCode& listed) { return listed.code == code; });
  return named ? code : GeneralFailure;
}

// Writes the console's stop line, once: taken from the console before it goes, so that a
// signal that ends the process while it is written does not write it again. `below` puts
// it on a line of its own first, after a report that left the cursor behind it, where the
// two streams meet: on a screen that shows both, and in one file that holds both (a log
// of `> log 2>&1`), where it would otherwise run on from the report's last word.
void WriteStopLine(Console& console, bool below = false) {
  const StoredLine* line = console.stop_line.exchange(nullptr);
  if (line == nullptr) return;
  Platform& platform = console.platform;
  const bool streams_meet = (console.on_terminal && platform.IsTerminal(StandardError)) ||
                            platform.IsSameOpenFile(StandardOutput, StandardError);
  if (below && streams_meet) {
    (void)platform.Write(StandardError, std::string_view("\r\n"));
  }
  (void)platform.Write(StandardError, {line->bytes.data(), line->length});
}

// Adds `text` to `line`, as much as it has room for.
void AddToStoredLine(StoredLine& line, std::string_view text) {
  const std::size_t taken = std::min(text.size(), line.bytes.size() - line.length);
  std::copy_n(text.begin(), taken, line.bytes.begin() + static_cast<std::ptrdiff_t>(line.length));
  line.length += taken;
}

// Ends the line being laid down in the note's next room with `size` and the words after
// it, then shows it.
void FinishIncompleteFileLine(Console& console, IncompleteFileNote& note, std::size_t size) {
  StoredLine& line = note.lines[note.next];
  std::array<char, MaxNumberLength> digits;
  AddToStoredLine(line, {digits.data(), LayOutNumber(static_cast<std::int64_t>(size), {}, digits)});
  AddToStoredLine(line, size == 1 ? " byte" : " bytes");
  AddToStoredLine(line, "); the group-loading program cannot read it.");
  AddToStoredLine(line, console.platform.LineEnd());
  // Shown only once laid down whole; the room shown before is the next one to change.
  console.stop_line.store(&line, std::memory_order_release);
  note.next = (note.next + 1) % note.lines.size();
}

}  // namespace

void NoteIncompleteGroupFile(Console& console, IncompleteFileNote& note, std::string_view name,
                             std::size_t size) {
  StoredLine& line = note.lines[note.next];
  line.length = 0;
  AddToStoredLine(line, "asc2grp: ");
  // On a host whose console shows code page 437 itself (DOS), a name's letters stay the
  // bytes they are, as in the other hints.
  ShowNameAs(name, console.platform.ShownEncoding() == TextEncoding::CodePage437,
             [&line](std::string_view piece) { AddToStoredLine(line, piece); });
  AddToStoredLine(line, " is left incomplete (");
  note.lead_length = line.length;
  FinishIncompleteFileLine(console, note, size);
}

void NoteIncompleteGroupFileSize(Console& console, IncompleteFileNote& note, std::size_t size) {
  const std::size_t rooms = note.lines.size();
  const StoredLine& shown = note.lines[(note.next + rooms - 1) % rooms];
  StoredLine& line = note.lines[note.next];
  // With one room the lead stands there already.
  if (&line != &shown) std::copy_n(shown.bytes.begin(), note.lead_length, line.bytes.begin());
  line.length = note.lead_length;
  FinishIncompleteFileLine(console, note, size);
}

void NoteGroupFileClosed(Console& console) {
  console.stop_line.store(nullptr, std::memory_order_release);
}

BoundedText<StopSiteTextLength> StopSiteText(StopSite site) {
  std::array<char, StopSiteTextLength> text;
  char* out = PutDigits(text.data(), site.subsystem, 16, 4);
  *out++ = ':';
  PutDigits(out, site.place, 16, 4);
  return BoundedText<StopSiteTextLength>({text.data(), text.size()});
}

void ReportAndStop(Console& console, std::string_view message, ErrorCode code,
                   std::string_view hint) {
  // The report keeps at most 255 characters of the message, cut where it is shown: no copy
  // of it takes room on the deepest stack a DOS run has.
  const std::string_view kept = message.substr(0, ReportMessageLength);
  // The report starts on a line of its own, below any counter standing on this one.
  WriteLineEnd(console);
  const bool dos_error = code >= 1 && code <= 20;
  if (dos_error) {
    WriteText(console, "Dos Error ");
    WriteNumber(console, code, 2);
    WriteText(console, ", while ");
    WriteText(console, kept);
    WriteLineEnd(console);
  } else {
    WriteText(console, "Problem ");
    WriteNumber(console, code, 4);
    WriteText(console, ": ");
    WriteText(console, kept);
  }
  FlushConsole(console);
  if (!hint.empty()) WriteToStandardError(console.platform, {hint});
  // A "Problem" report has no line end.
  WriteStopLine(console, !dos_error);
  console.platform.Exit(ReportedFailureStatus);
}

void RuntimeStop(Console& console, ErrorCode failure, StopSite site) {
  const ErrorCode code = RuntimeErrorNumber(failure);
  // Whatever the console can still show goes first; its own failure changes nothing here.
  (void)WritePendingOutput(console);
  std::array<char, 40> line;
  char* out = line.data();
  Platform& platform = console.platform;
  if (console.on_terminal && console.counter_on_line && platform.IsTerminal(StandardError)) {
    out = std::copy_n("\r\n", 2, out);
  }
  constexpr std::string_view Lead = "Runtime error ";
  out = std::copy(Lead.begin(), Lead.end(), out);
  out = PutDigits(out, static_cast<unsigned>(code), 10, 3);
  out = std::copy_n(" at ", 4, out);
  const BoundedText<StopSiteTextLength> site_text = StopSiteText(site);
  out = std::copy(site_text.View().begin(), site_text.View().end(), out);
  out = std::copy_n(".\r\n", 3, out);
  std::size_t length = static_cast<std::size_t>(out - line.data());
  (void)console.platform.Write(StandardError, {line.data(), length});
  WriteStopLine(console);
  console.platform.Exit(code);
}

void StopOnConsoleFailure(Console& console, const IoResult& failure, ConsoleOperation operation) {
  RuntimeStop(console, failure.error,
              operation == ConsoleOperation::TypedRead ? TypedReadSite : ConsoleWriteSite);
}

}  // namespace asc2grp
