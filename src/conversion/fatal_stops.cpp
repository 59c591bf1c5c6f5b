#include "conversion/fatal_stops.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "text/bounded_text.h"
#include "text/number_layout.h"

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

}  // namespace

void ReportAndStop(Console& console, std::string_view message, ErrorCode code) {
  BoundedText<ReportMessageLength> kept(message);
  // The report starts on a line of its own, below any counter standing on this one.
  WriteLineEnd(console);
  if (code >= 1 && code <= 20) {
    WriteText(console, "Dos Error ");
    WriteNumber(console, code, 2);
    WriteText(console, ", while ");
    WriteText(console, kept.View());
    WriteLineEnd(console);
  } else {
    WriteText(console, "Problem ");
    WriteNumber(console, code, 4);
    WriteText(console, ": ");
    WriteText(console, kept.View());
  }
  FlushConsole(console);
  console.platform.Exit(ReportedFailureStatus);
}

void RuntimeStop(Console& console, ErrorCode code, StopSite site) {
  // Whatever the console can still show goes first; its own failure changes nothing here.
  (void)WritePendingOutput(console);
  constexpr std::string_view Lead = "Runtime error ";
  std::array<char, 40> line;
  char* out = std::copy(Lead.begin(), Lead.end(), line.data());
  unsigned shown = code < 0 ? 0u : static_cast<unsigned>(code);
  out = PutDigits(out, shown, 10, 3);  // a fourth digit where the code needs it
  out = std::copy_n(" at ", 4, out);
  out = PutDigits(out, site.subsystem, 16, 4);
  *out++ = ':';
  out = PutDigits(out, site.place, 16, 4);
  out = std::copy_n(".\r\n", 3, out);
  std::size_t length = static_cast<std::size_t>(out - line.data());
  (void)console.platform.Write(StandardError, {line.data(), length});
  console.platform.Exit(code);
}

void StopOnConsoleFailure(Console& console, ErrorCode code, ConsoleOperation operation) {
  RuntimeStop(console, code,
              operation == ConsoleOperation::TypedRead ? TypedReadSite : ConsoleWriteSite);
}

}  // namespace asc2grp
