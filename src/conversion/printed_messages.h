#pragma once

#include <span>
#include <string_view>

namespace asc2grp {

// The lines the programs print on standard error besides their worded reports (which
// run_end_meanings.h holds), as the docs list them. The programs print them from their
// own code and do not link this table, so no build carries the words twice (the DOS
// builds' data shares a segment with their stack); the tests hold the programs' sources
// and the docs to it.

// The program that prints a message.
enum class MessageProgram { Asc2grp, Grpview };

// A line a program prints on standard error besides its worded reports and the runtime
// stop: the refusal of an argument, a hint after a run, grpview's word on a file or on its
// own output. As the program prints it, without its line end, each part that differs from
// run to run written as its name in angle brackets, as the man pages name it in italics
// ("grpview: <name>: byte <N>: the file ends inside an entry the header counts").
struct PrintedMessage {
  MessageProgram program;
  std::string_view text;
};

// Every message the programs print on standard error besides the worded reports and the
// runtime stop, as the man pages' DIAGNOSTICS and the README's table of messages list
// them. A test holds the programs' sources to it: a text they print that it lacks fails.
extern const std::span<const PrintedMessage> PrintedMessages;
// The runtime stop's line, as the man page names it.
extern const std::string_view RuntimeStopLine;

}  // namespace asc2grp
