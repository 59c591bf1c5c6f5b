#pragma once

#include <span>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

constexpr int UsageErrorStatus = 2;

// The program's start: with no arguments the dialogue runs as always; "--help" (or "-h")
// and "--version" print to standard output and exit 0 (1 when standard output cannot take
// it); any other argument is named on standard error, shown as grpview shows a name, and
// exits 2, touching no file.
[[noreturn]] void RunCommandLine(Platform& platform, std::span<const std::string_view> arguments);

// The same from the command line's arguments after the program's name, as main has them.
[[noreturn]] void RunCommandLine(Platform& platform, std::span<const char* const> arguments);

}  // namespace asc2grp
