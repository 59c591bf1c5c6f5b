#pragma once

#include <string_view>

#include "console/console.h"
#include "conversion/run_answers.h"
#include "platform/input_buffer.h"
#include "platform/platform.h"

namespace asc2grp {

// False when the identifier holds a character that the host's names give a meaning of its
// own: a "/" or a NUL (on Windows also a backslash or a colon). As part of a file name it
// would put group files in another folder or on another drive, or cut the name short.
[[nodiscard]] bool IsSafeGroupId(const GroupId& group_id, const FileNameRules& rules);

// True when the group files of the identifier, upper-cased as their names are, would be
// devices of the host rather than files: COM and LPT on Windows; never elsewhere.
[[nodiscard]] bool NamesADevice(const GroupId& group_id, const FileNameRules& rules);

// One whole run: the two prompts, the conversion of the list, the success message, the
// hints on standard error about what the list looked like, and the exit with status 0.
// Every failure ends the process in one of the two stops.
[[noreturn]] void ConversionRun(Platform& platform,
                                ListEncoding encoding = ListEncoding::CodePage437);

// Opens the list named `name` read-only and returns the buffer to read it through:
// `file_input` for a named file, or the console's own standard input buffer when the
// name is empty or opens standard input itself, with a terminal there set to type the
// list as on the DOS console. Does not return when the file cannot be opened. Where
// `name` is what was kept of a longer name typed (`name_cut`), the report is followed on
// standard error by a hint that names it: not found when there is no such file or path
// (Dos Error 2 or 3), or could not be read (Dos Error 5: a folder, say).
[[nodiscard]] InputBuffer& OpenAsciiInput(Console& console, std::string_view name,
                                          InputBuffer& file_input, bool name_cut = false);

}  // namespace asc2grp
