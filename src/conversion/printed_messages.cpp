/*
 * Keeps the message texts as constant data and hands them out through two read-only views, one
 * over the table and one for the runtime stop's line. The table itself is private to this file, so
 * other code reaches it through the span, whose length follows the table. Nothing has to be called
 * first: both views are ready before any code runs. The order of the entries matters to a reader
 * that looks up a printed line by the first message it fits.
 */
#include "conversion/printed_messages.h"

#include <array>

namespace asc2grp {
namespace {

// The array takes its length from the entries, so a new message needs no count changed.
// Neighbouring literals join with nothing between them, so the space at the end of a broken piece
// belongs to the message. The entry with just a name and a reason must stay last among grpview's:
// "grpview: AB0.GRP: byte 0: the header counts more than 99 entries" fits it too, with everything
// after the file name as the reason. So does the line about standard output, which would be taken
// for a file's name if it came later.
constexpr std::array Messages = {
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: unknown option '<option>'; see 'asc2grp --help'"},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: unknown argument '<argument>'; see 'asc2grp --help'"},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: unexpected argument '<argument>'; see 'asc2grp --help'"},
    PrintedMessage{MessageProgram::Asc2grp, "asc2grp: the command line cannot be read"},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list has no CR, so it was read as one line; a DOS list ends "
                   "each line with CR LF."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like UTF-8; asc2grp --utf8 turns its characters "
                   "into code page 437."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like UTF-16 without a byte order mark; save it as "
                   "UTF-8 and give --utf8."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like a zip file (a spreadsheet or document), not text; "
                   "save it as text."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like a PDF document, not text; save it as text."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like a PNG image, not text; save it as text."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like a GIF image, not text; save it as text."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: the list looks like a JPEG image, not text; save it as text."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: a list name keeps its first 12 characters; read \"<kept>\"."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: this folder also holds <name>, which this run did not make."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: a list name keeps its first 12 characters; \"<kept>\" was not "
                   "found."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: a list name keeps its first 12 characters; \"<kept>\" could not "
                   "be read."},
    PrintedMessage{MessageProgram::Asc2grp,
                   "asc2grp: <name> is left incomplete (<size> bytes); the group-loading program "
                   "cannot read it."},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: unknown option '<option>'; see 'grpview --help'"},
    PrintedMessage{MessageProgram::Grpview, "grpview: no group file named; see 'grpview --help'"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: give one of --raw, --json and --list; see 'grpview --help'"},
    PrintedMessage{MessageProgram::Grpview, "grpview: --list takes one file; see 'grpview --help'"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: --utf8 goes with --list; see 'grpview --help'"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: unexpected argument '<argument>'; see 'grpview --help'"},
    PrintedMessage{MessageProgram::Grpview, "grpview: the command line cannot be read"},
    // A file's first fault: these come before the file that cannot be read, whose reason
    // may be any words, so that a line is known by the first of them it fills.
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: the header counts more than 99 entries"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: the file ends before its 2-byte header"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: expected the NUL after column 1"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: expected the NUL after column 2"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: expected the NUL after column 3"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: expected the NUL after column 4"},
    PrintedMessage{MessageProgram::Grpview, "grpview: <name>: byte <N>: expected the mark J"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: expected a NUL after the mark"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: the file ends inside an entry the header counts"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: bytes follow the last entry the header counts"},
    PrintedMessage{MessageProgram::Grpview,
                   "grpview: <name>: byte <N>: entry <M> cannot be written as a line of a list"},
    PrintedMessage{MessageProgram::Grpview, "grpview: cannot write standard output: <reason>"},
    PrintedMessage{MessageProgram::Grpview, "grpview: <name>: <reason>"},
};

}  // namespace

// The span copies nothing and points into Messages, which lives as long as the program, so it can
// be kept and read at any time. A const at namespace scope would be private to this file; the
// extern declaration in the header included above is what lets other files link to it. With
// constinit, an initializer that needed work at run time would not compile.
constinit const std::span<const PrintedMessage> PrintedMessages = Messages;
// Kept out of the table because the line opens with no program's name, while each entry there
// belongs to one program. The parts in angle brackets stand for digits: in "Runtime error 101 at
// 0002:0001." the code is 101, followed by the two four-digit halves of the address.
constinit const std::string_view RuntimeStopLine = "Runtime error <NNN> at <SSSS>:<OOOO>.";

}  // namespace asc2grp
