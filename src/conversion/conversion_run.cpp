#include "conversion/conversion_run.h"

#include "conversion/fatal_stops.h"
#include "conversion/group_conversion.h"
#include "platform/standard_streams.h"
#include "text/shown_text.h"
#include "text/text_helpers.h"

namespace asc2grp {
namespace {

void RefuseUnsafeGroupId(Console& console, const GroupId& group_id) {
  const FileNameRules& rules = console.platform.NameRules();
  if (!IsSafeGroupId(group_id, rules)) {
    ReportAndStop(console, "Group ID contains a path character.", GroupIdRejected);
  }
  if (NamesADevice(group_id, rules)) {
    ReportAndStop(console, "Group ID names a device.", GroupIdIsDevice);
  }
}

void CloseAsciiInput(Console& console, const InputBuffer& ascii_input) {
  // Standard input belongs to the console, which still writes to its terminal.
  if (ascii_input.file == StandardInput) return;
  if (ErrorCode error = console.platform.Close(ascii_input.file); error != 0) {
    RuntimeStop(console, error, AsciiInputCloseSite);
  }
}

// A text of the run's own for a message on standard error, with a name in it shown as
// grpview shows names: no control byte of a name reaches the terminal.
struct HintLine {
  BoundedText<255> text;

  void Add(std::string_view piece) { text.Append(piece); }
  void AddName(std::string_view name) {
    ShowName(name, [this](std::string_view piece) { text.Append(piece); });
  }
};

// Reads one answer; standard input that ends before it leaves nothing to run on.
TypedAnswer ReadAnswer(Console& console, std::size_t max_length) {
  TypedAnswer answer = ReadTypedField(console, max_length);
  if (answer.missing) {
    ReportAndStop(console, "Standard input ends before the answer.", AnswerMissing);
  }
  return answer;
}

// Why a list of a long name was read, or not: only the name's first 12 characters were
// looked for. `before` and `after` stand around the kept name.
HintLine CutNameHint(const AsciiInputName& name, std::string_view before, std::string_view after) {
  HintLine line;
  line.Add("asc2grp: a list name keeps its first 12 characters; ");
  line.Add(before);
  line.Add("\"");
  line.AddName(name.View());
  line.Add("\"");
  line.Add(after);
  return line;
}

// The hint for a list that begins like a file of `kind`, which is no text.
std::string_view NonTextHint(NonTextFile kind) {
  switch (kind) {
    case NonTextFile::None:
      break;
    case NonTextFile::Zip:
      return "asc2grp: the list looks like a zip file (a spreadsheet or document), not text; "
             "save it as text.\n";
    case NonTextFile::Pdf:
      return "asc2grp: the list looks like a PDF document, not text; save it as text.\n";
    case NonTextFile::Png:
      return "asc2grp: the list looks like a PNG image, not text; save it as text.\n";
    case NonTextFile::Gif:
      return "asc2grp: the list looks like a GIF image, not text; save it as text.\n";
    case NonTextFile::Jpeg:
      return "asc2grp: the list looks like a JPEG image, not text; save it as text.\n";
  }
  return {};
}

// The traps of lists made in today's editors, named after a run that went through them
// without a word: LF line ends alone, UTF-8 read as code page 437, UTF-16 without its
// mark, a file that is no text picked as the list, a long name that found the file of its
// first 12 characters; and a group file of an earlier run that follows this run's own,
// which the group-loading program would read as part of this list. `cut_name` is the hint
// for the long name, or empty.
void WriteHints(Platform& platform, const GroupId& group_id, const ConvertedList& converted,
                std::string_view cut_name) {
  const ListLook& look = converted.look;
  if (!look.met_carriage_return && look.met_line_feed) {
    WriteToStandardError(platform, {"asc2grp: the list has no CR, so it was read as one line; "
                                    "a DOS list ends each line with CR LF.\n"});
  }
  if (look.columns_not_ascii && look.columns_utf8) {
    WriteToStandardError(platform, {"asc2grp: the list looks like UTF-8; asc2grp --utf8 turns "
                                    "its characters into code page 437.\n"});
  }
  if (look.utf16_without_mark) {
    WriteToStandardError(platform, {"asc2grp: the list looks like UTF-16 without a byte order "
                                    "mark; save it as UTF-8 and give --utf8.\n"});
  }
  if (std::string_view hint = NonTextHint(look.begins_like); !hint.empty()) {
    WriteToStandardError(platform, {hint});
  }
  if (!cut_name.empty()) WriteToStandardError(platform, {cut_name});
  if (converted.group_files > static_cast<std::size_t>(LastGroupNumber)) return;
  GroupFileName next = MakeGroupFileName(group_id, static_cast<GroupNumber>(converted.group_files));
  if (platform.FileExists(next.View())) {
    HintLine line;
    line.Add("asc2grp: this folder also holds ");
    line.AddName(next.View());
    line.Add(", which this run did not make.\n");
    WriteToStandardError(platform, {line.text.View()});
  }
}

}  // namespace

bool IsSafeGroupId(const GroupId& group_id, const FileNameRules& rules) {
  return group_id.View().find_first_of(rules.path_characters) == std::string_view::npos;
}

bool NamesADevice(const GroupId& group_id, const FileNameRules& rules) {
  // The names are made from the upper-cased identifier, in which an accented letter may
  // become a plain capital: c\x95m names COM1.GRP as well.
  const GroupId upper = UpperText(group_id);
  return rules.names_a_device(upper.View());
}

InputBuffer& OpenAsciiInput(Console& console, std::string_view name, InputBuffer& file_input,
                            std::string_view not_found_hint, std::string_view unreadable_hint) {
  Platform& platform = console.platform;
  OpenResult opened = name.empty() ? OpenResult{} : platform.OpenForReading(name);
  if (opened.error != 0) {
    const bool not_found = opened.error == 2 || opened.error == 3;
    ReportAndStop(console, "Opening Ascii File.", opened.error,
                  not_found           ? not_found_hint
                  : opened.error == 5 ? unreadable_hint
                                      : std::string_view());
  }
  // Standard input by another name (/dev/stdin) is read where the answers left it, through
  // their buffer: opened anew, it would lose what that buffer holds, or read the answers
  // again as lines of the list.
  if (name.empty() || platform.IsStandardInput(opened.file)) {
    if (!name.empty()) (void)platform.Close(opened.file);
    platform.StartTypedList();
    return *console.typed;
  }
  file_input.file = opened.file;
  file_input.next = file_input.end = 0;
  file_input.exhausted = false;
  return file_input;
}

void ConversionRun(Platform& platform, ListEncoding encoding) {
  InputBuffer typed_input;
  Console console = StartConsole(platform, typed_input, StopOnConsoleFailure);

  WriteText(console, "ASCII input file name: ");
  const TypedAnswer name_answer = ReadAnswer(console, AsciiInputName::Capacity);
  AsciiInputName ascii_input_name(name_answer.text.View());
  WriteText(console, "Group ID [up to 5 letters]: ");
  GroupId group_id(ReadAnswer(console, GroupId::Capacity).text.View());
  RefuseUnsafeGroupId(console, group_id);

  InputBuffer file_input;
  // A long name finds, or misses, the file of its first 12 characters: each hint says so.
  HintLine not_found_hint, unreadable_hint, read_hint;
  if (name_answer.cut) {
    not_found_hint = CutNameHint(ascii_input_name, "", " was not found.\n");
    unreadable_hint = CutNameHint(ascii_input_name, "", " could not be read.\n");
    read_hint = CutNameHint(ascii_input_name, "read ", ".\n");
  }
  InputBuffer& ascii_input =
      OpenAsciiInput(console, ascii_input_name.View(), file_input, not_found_hint.text.View(),
                     unreadable_hint.text.View());
  ConvertedList converted = ConvertGroups(console, group_id, ascii_input, encoding);
  CloseAsciiInput(console, ascii_input);

  WriteLineEnd(console);
  WriteText(console, " The Conversion program has ended succesfully. ");
  WriteLineEnd(console);
  FlushConsole(console);
  WriteHints(platform, group_id, converted, read_hint.text.View());
  platform.Exit(0);
}

}  // namespace asc2grp
