#include "conversion/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "conversion/conversion_run.h"
#include "platform/standard_streams.h"
#include "text/shown_text.h"
#include "version.h"

namespace asc2grp {
namespace {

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
    "\n"
    "A list typed at the keyboard (an empty first answer) ends with Ctrl-Z, then\n"
    "Enter; outside the Windows and DOS consoles also with Ctrl-D at a line's start.\n"
    "\n"
    "For scripts, pipe the answers, or give a file that holds them, one a line:\n"
    "  printf 'list.txt\\nab\\n' | asc2grp\n"
    "  asc2grp < answers.txt\n"
    "\n"
    "After a run, a line on standard error names a list with no CR but LFs (read as one\n"
    "line), without --utf8 one whose columns look like UTF-8 or that is UTF-16, and a\n"
    "group file of an earlier run that follows the last one made.\n"
    "\n"
    "Exit status: 0 converted; 1 a report on the console says what failed; 2 a wrong\n"
    "argument; any other, a runtime stop named on standard error.\n"
    "See asc2grp(1) and grpview(1).\n";

}  // namespace

void RunCommandLine(Platform& platform, std::span<const char* const> arguments) {
  // More arguments than these are refused all the same; only the first two are looked at.
  std::array<std::string_view, 2> looked_at;
  std::size_t count = std::min(arguments.size(), looked_at.size());
  std::copy_n(arguments.begin(), count, looked_at.begin());
  RunCommandLine(platform, std::span<const std::string_view>(looked_at.data(), count));
}

void RunCommandLine(Platform& platform, std::span<const std::string_view> arguments) {
  auto is_help = [](std::string_view argument) { return argument == "--help" || argument == "-h"; };
  if (arguments.empty()) ConversionRun(platform);
  if (arguments.size() == 1 && arguments[0] == "--utf8") {
    ConversionRun(platform, ListEncoding::Utf8);
  }
  if (arguments.size() == 1 && is_help(arguments[0])) PrintAndExit(platform, HelpText);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    PrintAndExit(platform, VersionLine("asc2grp").View());
  }
  auto known = [&is_help](std::string_view argument) {
    return is_help(argument) || argument == "--version" || argument == "--utf8";
  };
  std::string_view refused = known(arguments[0]) ? arguments[1] : arguments[0];
  // An option the program has, given where it does not go, is not unknown.
  std::string_view what = known(refused)                                   ? "unexpected argument"
                          : refused.size() > 1 && refused.starts_with('-') ? "unknown option"
                                                                           : "unknown argument";
  // The argument is shown as grpview shows a name, so that no terminal control sequence
  // in it reaches the terminal.
  ErrorLine line{.platform = platform};
  AddToLine(line, "asc2grp: ");
  AddToLine(line, what);
  AddToLine(line, " '");
  ShowName(refused, [&line](std::string_view piece) { AddToLine(line, piece); });
  AddToLine(line, "'; see 'asc2grp --help'\n");
  SendLine(line);
  platform.Exit(UsageErrorStatus);
}

}  // namespace asc2grp
