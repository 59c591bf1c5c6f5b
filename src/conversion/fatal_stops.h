#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "platform/platform.h"
#include "platform/program_codes.h"
#include "text/bounded_text.h"

namespace asc2grp {

// Where a checked operation failed, shown in the runtime-stop line as SSSS:OOOO: the
// subsystem, then the call site within it. The README lists every site.
struct StopSite {
  std::uint16_t subsystem;
  std::uint16_t place;
};

// Conversion (0001).
constexpr StopSite AsciiInputReadSite{1, 1};
constexpr StopSite AsciiInputCloseSite{1, 2};
constexpr StopSite GroupFileCloseSite{1, 3};
// Group file (0002).
constexpr StopSite GroupEntryWriteSite{2, 1};
// Console (0004).
constexpr StopSite ConsoleWriteSite{4, 1};
constexpr StopSite TypedReadSite{4, 2};

// `site` as the stop line names it, SSSS:OOOO: each part four upper-case hexadecimal digits.
constexpr std::size_t StopSiteTextLength = 9;
[[nodiscard]] BoundedText<StopSiteTextLength> StopSiteText(StopSite site);

// The run's word on the group file it is making, for a stop that leaves it so: the line
// that says so, laid down anew for each size in the room not shown (where the host has
// two), so that a signal's handler that reads the line shown meets no byte being changed.
struct IncompleteFileNote {
  std::array<StoredLine, StopLineRooms> lines;
  std::size_t next = 0;  // the room the next line is laid down in
  // How much of the line last laid down comes before its size: "asc2grp: NAME is left
  // incomplete (", the part that stays while the file's size changes.
  std::size_t lead_length = 0;
};

// The group file `name` is open and holds `size` bytes. Until NoteGroupFileClosed, either
// stop, and a signal that ends the process, end with the line "asc2grp: NAME is left
// incomplete (SIZE bytes); the group-loading program cannot read it." on standard error,
// the name shown as in the other hints. `note` holds the line and must outlive that.
void NoteIncompleteGroupFile(Console& console, IncompleteFileNote& note, std::string_view name,
                             std::size_t size);
// The group file noted last with NoteIncompleteGroupFile now holds `size` bytes: its line
// is laid down anew with this size, its name's part copied as it was shown.
void NoteIncompleteGroupFileSize(Console& console, IncompleteFileNote& note, std::size_t size);
// The group file noted is closed whole: nothing is left incomplete any more.
void NoteGroupFileClosed(Console& console);

// The worded report for a failure the program tests itself: a line end, then
// "Dos Error NN, while <message>" and a line end for the DOS codes 1 to 20, or
// "Problem NNNN: <message>" with no line end for any other code. A `hint` follows on
// standard error, as it is, then the console's stop line, where it has one. Exits with
// status 1.
[[noreturn]] void ReportAndStop(Console& console, std::string_view message, ErrorCode code,
                                std::string_view hint = {});

// The terse stop for every other failed operation: writes what the console still holds,
// then "Runtime error NNN at SSSS:OOOO." and CR LF to standard error, then the console's
// stop line where it has one, and exits with NNN as the status. NNN is `failure` when it
// is one of RuntimeStopCodes, the codes the README lists for a runtime stop, else 162
// (general failure). Where both streams are one screen and a counter stands on its line,
// the stop line starts below it, so that the last counter shown stays readable.
[[noreturn]] void RuntimeStop(Console& console, ErrorCode failure, StopSite site);

// The run's console failure handler: a failed console write or typed read is the runtime
// stop at that operation's site.
[[noreturn]] void StopOnConsoleFailure(Console& console, const IoResult& failure,
                                       ConsoleOperation operation);

}  // namespace asc2grp
