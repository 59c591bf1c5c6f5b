#include "grpview/grpview.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "grpview/group_view.h"
#include "platform/file_patterns.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "platform_limits.h"
#include "text/bounded_text.h"
#include "text/number_layout.h"
#include "version.h"

namespace asc2grp {
namespace {

constexpr std::string_view HelpText =
    "Usage: grpview [--raw | --json] [--] FILE...\n"
    "       grpview --list [--utf8] [--] FILE\n"
    "       grpview -h | --help | --version\n"
    "\n"
    "Shows group files and checks them: the entry count, then each entry's four columns.\n"
    "A FILE of - is standard input; -- ends the options, so a FILE may start with -.\n"
    "On Windows and DOS, grpview matches * and ? in the last part of a FILE itself.\n"
    "  --raw    keep the bytes of the columns as they are (code page 437), instead of\n"
    "           showing them as UTF-8\n"
    "  --json   print one JSON document for all the files\n"
    "  --list   write the entries back as a DOS list, from which asc2grp makes the same\n"
    "           group file again\n"
    "  --utf8   with --list, write the list in UTF-8, for today's editors; asc2grp --utf8\n"
    "           makes the same group file from it\n"
    "\n"
    "Exit status: 0 every file is valid; 1 a file is invalid or cannot be read (the first\n"
    "fault of each is named on standard error), or standard output cannot be written\n"
    "(said on standard error, but for a reader that has gone, as with | head); 2 a wrong\n"
    "argument.\n"
    "See grpview(1).\n";

enum class Form { Table, Raw, Json, List };

// The viewer speaks to the host's users: a failure of its own output is said in the host's
// words, and is an exit status of 1 like any file it could not show. A reader that has
// gone wanted no more, as `| head` does: that ends the viewer without a word.
[[noreturn]] void CannotWriteStandardOutput(Platform& platform, const IoResult& failure) {
  if (platform.IsBrokenPipe(failure.host_error)) platform.Exit(1);
  FailureWords reason = platform.DescribeFailure(failure.host_error);
  WriteToStandardError(platform, {"grpview: cannot write standard output: ", reason.View(), "\n"});
  platform.Exit(1);
}

[[noreturn]] void StopOnOutputFailure(Console& out, const IoResult& failure, ConsoleOperation) {
  CannotWriteStandardOutput(out.platform, failure);
}

[[noreturn]] void PrintText(Platform& platform, std::string_view text) {
  if (IoResult failure; !WriteOwnText(platform, StandardOutput, text, &failure)) {
    CannotWriteStandardOutput(platform, failure);
  }
  platform.Exit(0);
}

constexpr std::string_view Program = "grpview";

[[noreturn]] void RefuseArguments(Platform& platform, std::string_view why) {
  WriteToStandardError(platform, {"grpview: ", why, "; see 'grpview --help'\n"});
  platform.Exit(UsageErrorStatus);
}

// Adds the file name `name` to `line` as the host's table shows it: with its letters as
// they are where the host shows code page 437 itself, as in UTF-8 elsewhere.
void AddShownName(ErrorLine& line, std::string_view name) {
  ShowNameAs(name, line.platform.ShownEncoding() == TextEncoding::CodePage437,
             [&line](std::string_view piece) { AddToLine(line, piece); });
}

// The file name that stands for standard input, and how it is shown.
constexpr std::string_view StandardInputName = "-";
constexpr std::string_view StandardInputShown = "(standard input)";

// The name of a file as its messages, its table and its JSON show it.
std::string_view ShownFileName(std::string_view name) {
  return name == StandardInputName ? StandardInputShown : name;
}

// A group file read whole, or as far as a group file can reach and one byte more: what
// lies beyond that changes no verdict, so a file of any length, or one that never ends,
// is read no further.
struct ReadFile {
  std::array<char, LargestGroupFile + 1> bytes;
  std::size_t kept = 0;  // bytes in `bytes`
  ErrorCode error = 0;
  FailureWords reason;  // the host's words for the failure, when error is not 0
};

// Reads the file `name`, or standard input when `standard_input`.
void ReadWhole(Platform& platform, std::string_view name, bool standard_input, ReadFile& file) {
  file.kept = 0;
  OpenResult opened = standard_input ? OpenResult{StandardInput, 0} : platform.OpenForReading(name);
  file.error = opened.error;
  if (opened.error != 0) {
    file.reason = platform.DescribeFailure(opened.host_error);
    return;
  }
  while (file.kept < file.bytes.size()) {
    IoResult read = platform.Read(opened.file, std::span(file.bytes).subspan(file.kept));
    if (read.error != 0) {
      file.error = read.error;
      file.reason = platform.DescribeFailure(read.host_error);
    }
    if (read.error != 0 || read.count == 0) break;
    file.kept += read.count;
  }
  // Standard input stays open: a later - reads on where this one stopped.
  if (!standard_input) (void)platform.Close(opened.file);
}

// What a pattern that matches no file is, as an unreadable file: no such file, as DOS
// numbers it.
constexpr ErrorCode NoFileMatched = 2;

// What the command line asks for: the form, and where the options end.
struct ViewRequest {
  Form form = Form::Table;
  // The index of --, or the number of arguments: before it an argument that starts with
  // "-" is an option, after it every argument is a file.
  std::size_t options_end = 0;
  bool utf8 = false;  // --list writes the list in UTF-8
};

// True when `arguments[index]` names a file: any argument after --, and before it any
// that does not start with "-", or is "-" alone, standard input, and is no request for
// help (/? on Windows and DOS).
bool NamesAFile(const Platform& platform, std::span<const char* const> arguments,
                const ViewRequest& request, std::size_t index) {
  if (index == request.options_end) return false;  // -- itself
  std::string_view argument = arguments[index];
  if (index > request.options_end) return true;
  return (argument.size() < 2 || !argument.starts_with('-')) && !AsksForHelp(platform, argument);
}

// Reads the options, wherever they stand before --, which ends them; --help (or -h, and /?
// on Windows and DOS) and --version end the process, refusing any argument after them, and
// so does a wrong argument, among them any other argument before -- that starts with "-".
ViewRequest ParseArguments(Platform& platform, std::span<const char* const> arguments) {
  ViewRequest request{.form = Form::Table, .options_end = arguments.size()};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (std::string_view(arguments[i]) == "--") {
      request.options_end = i;
      break;
    }
  }
  std::size_t files = 0;
  std::string_view last_file;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (NamesAFile(platform, arguments, request, i)) {
      ++files;
      last_file = argument;
      continue;
    }
    if (i >= request.options_end) continue;
    if (AsksForHelp(platform, argument)) {
      RefuseAnyArgumentAfter(platform, Program, arguments, i);
      PrintText(platform, HelpText);
    }
    if (argument == "--version") {
      RefuseAnyArgumentAfter(platform, Program, arguments, i);
      PrintText(platform, VersionLine(Program).View());
    }
    if (argument == "--utf8") {
      request.utf8 = true;
      continue;
    }
    Form asked = argument == "--raw"    ? Form::Raw
                 : argument == "--json" ? Form::Json
                 : argument == "--list" ? Form::List
                                        : Form::Table;
    // An option the viewer lacks, not a file: a file whose name starts with "-" is named
    // after --.
    if (asked == Form::Table) {
      RefuseArgument(platform, Program, ArgumentRefusal::UnknownOption, argument);
    }
    if (request.form != Form::Table) {
      RefuseArguments(platform, "give one of --raw, --json and --list");
    }
    request.form = asked;
  }
  if (files == 0) RefuseArguments(platform, "no group file named");
  if (request.form == Form::List && files != 1) RefuseArguments(platform, "--list takes one file");
  if (request.utf8 && request.form != Form::List)
    RefuseArguments(platform, "--utf8 goes with --list");
  // A pattern is as many files as it matches.
  if (request.form == Form::List && last_file != StandardInputName) {
    std::size_t seen = 0;
    auto until_a_second = [&seen](std::string_view) { return ++seen < 2; };
    if (ForEachFileMatching(platform, last_file, until_a_second).count > 1) {
      RefuseArguments(platform, "--list takes one file");
    }
  }
  return request;
}

// Tells on standard error what `check` found wrong with the file `name`, and at which
// byte unless the file could not be read: one line, the name shown as the table shows
// it, so that no line end or terminal control sequence in a name can split the line or
// reach the terminal. What `out` holds of the files before goes first, so that where both
// streams are one the line follows them.
void TellFault(Console& out, std::string_view name, const GroupFileCheck& check) {
  FlushConsole(out);
  ErrorLine line{.platform = out.platform};
  AddToLine(line, "grpview: ");
  AddShownName(line, ShownFileName(name));
  AddToLine(line, ": ");
  if (!check.unreadable) {
    std::array<char, MaxNumberLength> offset;
    std::size_t length = LayOutNumber(static_cast<std::int64_t>(check.offset), {}, offset);
    AddToLine(line, "byte ");
    AddToLine(line, {offset.data(), length});
    AddToLine(line, ": ");
  }
  AddToLine(line, check.fault.View());
  AddToLine(line, "\n");
  SendLine(line);
}

// Checks the file read into `file` and names its fault on standard error.
GroupFileCheck CheckAndTell(Console& out, std::string_view name, const ReadFile& file) {
  GroupFileCheck check;
  if (file.error != 0) {
    check.unreadable = true;
    check.fault.Assign(file.reason.View());
  } else {
    check = CheckGroupFile(std::span(file.bytes.data(), file.kept));
  }
  if (!check.valid) TellFault(out, name, check);
  return check;
}

// Shows one file as the form asks, a table with its bytes shown as `table_bytes` says;
// false when it could not be shown as asked.
bool ShowFile(Console& out, const ViewRequest& request, TableBytes table_bytes, bool first,
              std::string_view name, const ReadFile& file, const GroupFileCheck& check) {
  const Form form = request.form;
  std::span<const char> bytes(file.bytes.data(), file.kept);
  switch (form) {
    case Form::Table:
    case Form::Raw:
      if (!check.valid) return false;
      if (!first) WriteLines(out, "\n");
      ShowTable(out, ShownFileName(name), bytes, check.count, table_bytes);
      return true;
    case Form::Json:
      if (!first) WriteText(out, ",\n  ");
      ShowJson(out, ShownFileName(name), bytes, check);
      return check.valid;
    case Form::List: {
      if (!check.valid) return false;
      if (GroupFileCheck fits = FitsAList(bytes, check.count); !fits.valid) {
        TellFault(out, name, fits);
        return false;
      }
      WriteAsList(out, bytes, check.count, request.utf8);
      return true;
    }
  }
  return false;
}

}  // namespace

void RunGroupView(Platform& platform, std::span<const char* const> arguments) {
  const ViewRequest request = ParseArguments(platform, arguments);
  // --raw and --list write the entries' code page 437 bytes as they are, and --raw names
  // each file in code page 437 too, so that its output is of one encoding: a console that
  // shows characters must read it so. Where the host shows code page 437 itself (DOS), the
  // table shows those bytes as they are, and escapes what it escapes everywhere.
  const TableBytes table_bytes = request.form == Form::Raw ? TableBytes::AsTheyAre
                                 : platform.ShownEncoding() == TextEncoding::CodePage437
                                     ? TableBytes::CodePage437
                                     : TableBytes::Utf8;
  const bool raw =
      (request.form == Form::Raw || request.form == Form::Table) && table_bytes != TableBytes::Utf8;
  if (raw || (request.form == Form::List && !request.utf8)) {
    platform.SetOutputEncoding(TextEncoding::CodePage437);
  }
  std::array<char, PathCapacity> raw_name;
  Console out = StartOutputConsole(platform, StopOnOutputFailure);
  ReadFile file;
  bool all_shown = true;
  bool first = true;
  auto view = [&](std::string_view name) {
    GroupFileCheck check = CheckAndTell(out, name, file);
    std::string_view shown = raw ? platform.CodePage437Name(name, raw_name) : name;
    all_shown = ShowFile(out, request, table_bytes, first, shown, file, check) && all_shown;
    first = false;
  };
  // The JSON document is data that other tools read and compare: its line ends are LF on
  // every host, a DOS one too, where the program's own lines of text end in CR LF.
  if (request.form == Form::Json) WriteText(out, "{\"files\": [\n  ");
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!NamesAFile(platform, arguments, request, i)) continue;
    std::string_view name = arguments[i];
    // --list shows one file, however many a pattern matched since it was counted.
    FileMatches matches = name == StandardInputName
                              ? FileMatches{}
                              : ForEachFileMatching(platform, name, [&](std::string_view match) {
                                  ReadWhole(platform, match, false, file);
                                  view(match);
                                  return request.form != Form::List;
                                });
    if (!matches.is_pattern) {
      ReadWhole(platform, name, name == StandardInputName, file);
      view(name);
    } else if (matches.count == 0) {
      // A pattern that matches no file is named as a file that is not there is.
      file.kept = 0;
      file.error = NoFileMatched;
      file.reason = platform.DescribeFailure(matches.host_error);
      view(name);
    }
  }
  if (request.form == Form::Json) WriteText(out, "\n]}\n");
  FlushConsole(out);
  platform.Exit(all_shown ? 0 : 1);
}

void ShowVerdicts(Platform& platform, std::span<const char* const> names) {
  Console out = StartOutputConsole(platform, StopOnOutputFailure);
  ReadFile file;
  for (std::string_view name : names) {
    ReadWhole(platform, name, false, file);
    GroupFileCheck check;
    if (file.error == 0) check = CheckGroupFile(std::span(file.bytes.data(), file.kept));
    if (check.valid) {
      WriteNumber(out, static_cast<std::int32_t>(check.count), 0);
      WriteLines(out, "\n");
    } else {
      WriteLines(out, "invalid\n");
    }
  }
  FlushConsole(out);
  platform.Exit(0);
}

}  // namespace asc2grp
