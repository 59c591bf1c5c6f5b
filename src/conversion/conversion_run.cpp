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
// grpview shows names: no control byte of a name reaches the terminal, and on a host whose
// console shows code page 437 itself (DOS) its letters stay the bytes they are. The
// longest is a cut list name's, 74 characters and a name of 12 bytes, each shown in 4 at
// most.
struct HintLine {
  BoundedText<128> text;
  bool keep_letters = false;

  explicit HintLine(const Platform& platform)
      : keep_letters(platform.ShownEncoding() == TextEncoding::CodePage437) {}
  void Add(std::string_view piece) { text.Append(piece); }
  void AddName(std::string_view name) {
    ShowNameAs(name, keep_letters, [this](std::string_view piece) { text.Append(piece); });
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
HintLine CutNameHint(const Platform& platform, std::string_view name, std::string_view before,
                     std::string_view after) {
  HintLine line(platform);
  line.Add("asc2grp: a list name keeps its first 12 characters; ");
  line.Add(before);
  line.Add("\"");
  line.AddName(name);
  line.Add("\"");
  line.Add(after);
  return line;
}

// What a list that begins like a file of `kind`, which is no text, looks like.
std::string_view NonTextFileKind(NonTextFile kind) {
  switch (kind) {
    case NonTextFile::None:
      break;
    case NonTextFile::Zip:
      return "a zip file (a spreadsheet or document)";
    case NonTextFile::Pdf:
      return "a PDF document";
    case NonTextFile::Png:
      return "a PNG image";
    case NonTextFile::Gif:
      return "a GIF image";
    case NonTextFile::Jpeg:
      return "a JPEG image";
  }
  return {};
}

// The traps of lists made in today's editors, named after a run that went through them
// without a word: LF line ends alone, UTF-8 read as code page 437, UTF-16 without its
// mark, a file that is no text picked as the list, a long name that found the file of its
// first 12 characters; and a group file of an earlier run that follows this run's own,
// which the group-loading program would read as part of this list. `name_cut` tells that
// the name typed was longer than `name`.
void WriteHints(Platform& platform, const GroupId& group_id, const ConvertedList& converted,
                const AsciiInputName& name, bool name_cut) {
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
  if (look.begins_like != NonTextFile::None) {
    HintLine line(platform);
    line.Add("asc2grp: the list looks like ");
    line.Add(NonTextFileKind(look.begins_like));
    line.Add(", not text; save it as text.\n");
    WriteToStandardError(platform, {line.text.View()});
  }
  if (name_cut) {
    WriteToStandardError(platform, {CutNameHint(platform, name.View(), "read ", ".\n").text.View()});
  }
  if (converted.group_files > static_cast<std::size_t>(LastGroupNumber)) return;
  GroupFileName next = MakeGroupFileName(group_id, static_cast<GroupNumber>(converted.group_files));
  if (platform.FileExists(next.View())) {
    HintLine line(platform);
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
                            bool name_cut) {
  Platform& platform = console.platform;
  // The open of a FIFO waits for its writer, and that of a device may wait too: the screen
  // shows the answers first.
  if (!name.empty()) FlushBeforeWaiting(console);
  OpenResult opened = name.empty() ? OpenResult{} : platform.OpenForReading(name);
  if (opened.error != 0) {
    // Built here, only when it is said: the conversion's deep stack never holds it.
    HintLine hint(platform);
    if (name_cut && (opened.error == 2 || opened.error == 3)) {
      hint = CutNameHint(platform, name, "", " was not found.\n");
    } else if (name_cut && opened.error == 5) {
      hint = CutNameHint(platform, name, "", " could not be read.\n");
    }
    ReportAndStop(console, "Opening Ascii File.", opened.error, hint.text.View());
  }
  // Standard input by another name (/dev/stdin, the FIFO it is, the terminal's /dev/tty)
  // is read where the answers left it, through their buffer: opened anew, it would lose
  // what that buffer holds, or read the answers again as lines of the list, and a terminal
  // would not be set to type a list.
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
  // A run ended by Ctrl-C or a request to end leaves its transcript whole, as a stop does.
  platform.WriteOnEndingSignal(EndingOutputOf(console));

  WriteText(console, "ASCII input file name: ");
  const TypedAnswer name_answer = ReadAnswer(console, AsciiInputName::Capacity);
  AsciiInputName ascii_input_name(name_answer.text.View());
  WriteText(console, "Group ID [up to 5 letters]: ");
  GroupId group_id(ReadAnswer(console, GroupId::Capacity).text.View());
  RefuseUnsafeGroupId(console, group_id);

  InputBuffer file_input;
  InputBuffer& ascii_input =
      OpenAsciiInput(console, ascii_input_name.View(), file_input, name_answer.cut);
  ConvertedList converted = ConvertGroups(console, group_id, ascii_input, encoding);
  CloseAsciiInput(console, ascii_input);

  WriteLineEnd(console);
  WriteText(console, " The Conversion program has ended succesfully. ");
  WriteLineEnd(console);
  FlushConsole(console);
  WriteHints(platform, group_id, converted, ascii_input_name, name_answer.cut);
  platform.Exit(0);
}

}  // namespace asc2grp
