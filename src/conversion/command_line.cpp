/*
 * Goes through the arguments from left to right, and the first one that settles the matter ends
 * the program with a text or a refusal: --utf8 --help prints the help, --bogus --help refuses
 * --bogus. Two locals carry what earlier arguments decided, the list's encoding and whether -- has
 * ended the options. The dialogue starts only after the loop has accepted every argument, so a
 * wrong last one still stops the program before a question is asked.
 */
#include "conversion/command_line.h"

#include <string_view>

#include "conversion/conversion_run.h"
#include "platform/standard_streams.h"
#include "version.h"

namespace asc2grp {
namespace {

// Lines end in a bare LF here; a host with other line ends, such as DOS with CR LF, gets its own
// in the output. The lengths named for the two answers must agree with AsciiInputName::Capacity
// and GroupId::Capacity, to which ConversionRun cuts them.
constexpr std::string_view HelpText =
    "Usage: asc2grp [--utf8]\n"
    "       asc2grp -h | --help | --version\n"
    "\n"
    "Converts a list kept as DOS text into group files of at most 99 entries, in the\n"
    "current folder, named after a group identifier: AB0.GRP, AB1.GRP, ... for ab.\n"
    "\n"
    "It asks two questions, to be typed or given on standard input:\n"
    "  ASCII input file name        the list (up to 12 characters; empty: the list\n"
    "                               follows the answers on standard input)\n"
    "  Group ID [up to 5 letters]   upper-cased in the names of the group files\n"
    "\n"
    "  --utf8   the list is UTF-8, as today's editors save it: a byte order mark is\n"
    "           dropped and the first 47 characters of each line become code page 437\n"
    "           (a list that begins with a UTF-16 byte order mark is read so anyway)\n"
    "\n"
    "A list typed at the keyboard (an empty first answer) ends with Ctrl-Z, then\n"
    "Enter; outside the Windows and DOS consoles also with Ctrl-D at a line's start.\n"
    "\n"
    "For scripts, pipe the answers, or give a file that holds them, one a line:\n"
    "  printf 'list.txt\\nab\\n' | asc2grp\n"
    "  asc2grp < answers.txt\n"
    "\n"
    "After a run, a line on standard error names each trap it went through: a list\n"
    "with no CR but LFs (read as one line), without --utf8 one whose columns look\n"
    "like UTF-8, UTF-16 without its byte order mark, a file that is no text (a\n"
    "spreadsheet, a zip, a PDF, an image), a name cut to its first 12 characters,\n"
    "and a group file of an earlier run that follows the last one made. After a stop,\n"
    "a line names the group file it left incomplete.\n"
    "\n"
    "Exit status: 0 converted; 1 a report on the console says what failed; 2 a wrong\n"
    "argument; any other, a runtime stop named on standard error.\n"
    "See asc2grp(1) and grpview(1).\n";

}  // namespace

void RunCommandLine(Platform& platform, std::span<const char* const> arguments) {
  constexpr std::string_view Program = "asc2grp";
  // Also records whether --utf8 was met: while it is CodePage437, the option may still come.
  ListEncoding encoding = ListEncoding::CodePage437;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (!options_ended) {
      if (argument == "--") {
        options_ended = true;
        continue;
      }
      if (AsksForHelp(platform, argument)) {
        // Must come before the printing: -h extra is refused with nothing on standard output.
        RefuseAnyArgumentAfter(platform, Program, arguments, i);
        PrintAndExit(platform, HelpText);
      }
      if (argument == "--version") {
        RefuseAnyArgumentAfter(platform, Program, arguments, i);
        PrintAndExit(platform, VersionLine(Program).View());
      }
      if (argument == "--utf8" && encoding != ListEncoding::Utf8) {
        encoding = ListEncoding::Utf8;
        continue;
      }
      // An option the program has, given a second time, is not unknown.
      if (argument == "--utf8") {
        RefuseArgument(platform, Program, ArgumentRefusal::UnexpectedArgument, argument);
      }
      // A lone "-" has size 1 and so is refused below as an argument, not as an option; an empty
      // argument goes the same way.
      if (argument.size() > 1 && argument.starts_with('-')) {
        RefuseArgument(platform, Program, ArgumentRefusal::UnknownOption, argument);
      }
    }
    // No option: one that does not start with "-", or any after --; the converter takes none.
    RefuseArgument(platform, Program, ArgumentRefusal::UnknownArgument, argument);
  }
  // Does not return, as [[noreturn]] demands: a run that succeeds ends in platform.Exit(0).
  ConversionRun(platform, encoding);
}

}  // namespace asc2grp
