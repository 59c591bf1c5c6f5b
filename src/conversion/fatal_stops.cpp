#include "conversion/fatal_stops.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "conversion/run_end_meanings.h"
#include "platform/standard_streams.h"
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

// A host failure without a name among the runtime stop's codes (Windows passes its own
// numbers on) is a general failure here, so that the exit status never says anything else:
// 1 would read as a worded report's status.
constexpr ErrorCode GeneralFailure = 162;
ErrorCode RuntimeErrorNumber(ErrorCode code) {
  bool named = std::any_of(RuntimeStopCodes.begin(), RuntimeStopCodes.end(),
                           [code](const RuntimeStopCode& listed) { return listed.code == code; });
  return named ? code : GeneralFailure;
}

}  // namespace

BoundedText<StopSiteTextLength> StopSiteText(StopSite site) {
  std::array<char, StopSiteTextLength> text;
  char* out = PutDigits(text.data(), site.subsystem, 16, 4);
  *out++ = ':';
  PutDigits(out, site.place, 16, 4);
  return BoundedText<StopSiteTextLength>({text.data(), text.size()});
}

void ReportAndStop(Console& console, std::string_view message, ErrorCode code,
                   std::string_view hint) {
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
  if (!hint.empty()) WriteToStandardError(console.platform, {hint});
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
  console.platform.Exit(code);
}

void StopOnConsoleFailure(Console& console, const IoResult& failure, ConsoleOperation operation) {
  RuntimeStop(console, failure.error,
              operation == ConsoleOperation::TypedRead ? TypedReadSite : ConsoleWriteSite);
}

}  // namespace asc2grp
