#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// What both programs' command lines have alike, so that the converter and the viewer read
// and refuse arguments the same way.

// The exit status of a wrong argument, in both programs.
constexpr int UsageErrorStatus = 2;

// True when `argument` asks for the program's help: -h or --help, and /? where the host's
// own commands take it so (Windows, DOS).
[[nodiscard]] bool AsksForHelp(const Platform& platform, std::string_view argument);

// How a refused argument is named: an option the program lacks ("-x"), an argument it
// takes none of ("list.txt"), or one it has, given where it does not go (after help or
// the version, or twice).
enum class ArgumentRefusal { UnknownOption, UnknownArgument, UnexpectedArgument };

// Refuses `argument` of the program `program` in one line on standard error, "asc2grp:
// unknown option '-x'; see 'asc2grp --help'", with the argument shown as the host shows a
// file name, so that no line end or terminal control sequence in it passes; exits with
// UsageErrorStatus.
[[noreturn]] void RefuseArgument(Platform& platform, std::string_view program,
                                 ArgumentRefusal refusal, std::string_view argument);

// Help and the version end what a command line asks for: refuses the argument after
// `arguments[at]` as unexpected, when there is one, and returns otherwise.
void RefuseAnyArgumentAfter(Platform& platform, std::string_view program,
                            std::span<const char* const> arguments, std::size_t at);

}  // namespace asc2grp
