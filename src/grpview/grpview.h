#pragma once

#include <span>

#include "platform/platform.h"

namespace asc2grp {

// The group file viewer: shows each named group file as a table (or, with --json, as
// one JSON document; with --list, as the list it was made from), checks its format,
// names the first fault of each invalid file on standard error, and exits 1 when any
// file was invalid or unreadable, 2 on a wrong argument, 0 otherwise.
[[noreturn]] void RunGroupView(Platform& platform, std::span<const char* const> arguments);

// The verdicts the page's folder shows: for each of `names`, a file name and never an
// option, one line on standard output with the file's entry count when it is a valid group
// file and "invalid" when it is not or cannot be read, as grpview checks it. Exits 0, or 1
// when standard output cannot be written.
[[noreturn]] void ShowVerdicts(Platform& platform, std::span<const char* const> names);

}  // namespace asc2grp
