/*
 * Recognizes a request for help and turns a wrong argument into one line on standard error
 * followed by exit. The check for a surplus argument ends in the same refusal, so both give the
 * same wording and status.
 */
#include "platform/program_arguments.h"

#include "platform/standard_streams.h"
#include "text/shown_text.h"

namespace asc2grp {

bool AsksForHelp(const Platform& platform, std::string_view argument) {
  // The whole argument must match: "-hx" or "--help=all" is no request for help.
  return argument == "--help" || argument == "-h" ||
         (argument == "/?" && platform.NameRules().slash_question_is_help);
}

void RefuseArgument(Platform& platform, std::string_view program, ArgumentRefusal refusal,
                    std::string_view argument) {
  ErrorLine line{.platform = platform};
  AddToLine(line, program);
  AddToLine(line, refusal == ArgumentRefusal::UnknownOption     ? ": unknown option '"
                  : refusal == ArgumentRefusal::UnknownArgument ? ": unknown argument '"
                                                                : ": unexpected argument '");
  // Where the host shows code page 437 itself (DOS), its letters are kept as they are, as
  // the viewer's table keeps them.
  ShowNameAs(argument, platform.ShownEncoding() == TextEncoding::CodePage437,
             [&line](std::string_view piece) { AddToLine(line, piece); });
  AddToLine(line, "'; see '");
  AddToLine(line, program);
  AddToLine(line, " --help'\n");
  // AddToLine writes only when its 1024 bytes are full, so the rest must be sent before Exit,
  // which does not return.
  SendLine(line);
  platform.Exit(UsageErrorStatus);
}

void RefuseAnyArgumentAfter(Platform& platform, std::string_view program,
                            std::span<const char* const> arguments, std::size_t at) {
  // With two arguments and `at` 0, 1 < 2 refuses arguments[1]; with `at` 1 it returns. Adding to
  // `at` keeps an empty span from wrapping below zero.
  if (at + 1 < arguments.size()) {
    RefuseArgument(platform, program, ArgumentRefusal::UnexpectedArgument, arguments[at + 1]);
  }
}

}  // namespace asc2grp
