#pragma once

#include <span>

#include "platform/platform.h"
#include "platform/program_arguments.h"

namespace asc2grp {

// The program's start, from the command line's arguments after the program's name: with
// none (or -- alone, which ends the options) the dialogue runs as always, with --utf8 the
// dialogue of a UTF-8 list; --help (or -h, and /? on Windows and DOS) and --version print
// to standard output and exit 0 (1 when standard output cannot take it), refusing any
// argument after them. Any other argument is named on standard error, shown as grpview
// shows a name, and exits 2, touching no file.
[[noreturn]] void RunCommandLine(Platform& platform, std::span<const char* const> arguments);

}  // namespace asc2grp
