#include "conversion/conversion_run.h"

#include "conversion/fatal_stops.h"
#include "conversion/group_conversion.h"
#include "platform/standard_streams.h"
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

// The two traps of lists made in today's editors, named after a run that went through
// them without a word: LF line ends alone, and UTF-8 read as code page 437.
void WriteHints(Platform& platform, const ListLook& look) {
  if (!look.met_carriage_return && look.met_line_feed) {
    WriteToStandardError(platform, {"asc2grp: the list has no CR, so it was read as one line; "
                                    "a DOS list ends each line with CR LF.\n"});
  }
  if (look.columns_not_ascii && look.columns_utf8) {
    WriteToStandardError(platform, {"asc2grp: the list looks like UTF-8; asc2grp --utf8 turns "
                                    "its characters into code page 437.\n"});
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

InputBuffer& OpenAsciiInput(Console& console, std::string_view name, InputBuffer& file_input) {
  if (name.empty()) {
    console.platform.StartTypedList();
    return console.typed;
  }
  OpenResult opened = console.platform.OpenForReading(name);
  if (opened.error != 0) ReportAndStop(console, "Opening Ascii File.", opened.error);
  file_input.file = opened.file;
  file_input.next = file_input.end = 0;
  file_input.exhausted = false;
  return file_input;
}

void ConversionRun(Platform& platform, ListEncoding encoding) {
  InputBuffer typed_input;
  Console console = StartConsole(platform, typed_input, StopOnConsoleFailure);

  WriteText(console, "ASCII input file name: ");
  AsciiInputName ascii_input_name(ReadTypedField(console, AsciiInputName::Capacity).View());
  WriteText(console, "Group ID [up to 5 letters]: ");
  GroupId group_id(ReadTypedField(console, GroupId::Capacity).View());
  RefuseUnsafeGroupId(console, group_id);

  InputBuffer file_input;
  InputBuffer& ascii_input = OpenAsciiInput(console, ascii_input_name.View(), file_input);
  ListLook look = ConvertGroups(console, group_id, ascii_input, encoding);
  CloseAsciiInput(console, ascii_input);

  WriteLineEnd(console);
  WriteText(console, " The Conversion program has ended succesfully. ");
  WriteLineEnd(console);
  FlushConsole(console);
  WriteHints(platform, look);
  platform.Exit(0);
}

}  // namespace asc2grp
