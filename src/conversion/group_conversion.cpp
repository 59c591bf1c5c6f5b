#include "conversion/group_conversion.h"

#include <algorithm>
#include <cstdlib>

#include "conversion/ascii_input_reader.h"
#include "conversion/fatal_stops.h"
#include "conversion/progress_counters.h"
#include "groupfile/group_writer.h"
#include "text/number_layout.h"
#include "text/text_helpers.h"

namespace asc2grp {
namespace {

// The report when the list needs more group files than their names can number.
constexpr std::size_t MostLines = (static_cast<std::size_t>(LastGroupNumber) + 1) * GroupCapacity;
constexpr std::string_view GroupLimitMessage = "Input has more than 99000 lines.";
static_assert(MostLines == 99000, "the report names the most lines the groups hold");

// Reads up to GroupCapacity lines, laying each one's entry out in `writer` as it is read
// and noting it in `lines`, and shows the count of lines read. The usual line is laid out
// straight from the list's block; any other is read into an entry first.
void ReadGroup(Console& console, AsciiInputReader& reader, GroupFileWriter& writer,
               GroupLines& lines) {
  lines.count = 0;
  GroupEntry entry;
  bool at_end = false;
  while (lines.count < GroupCapacity && !at_end) {
    bool writable;
    bool plain;
    if (std::string_view line; TakeWholeLine(reader, line, plain)) {
      writable = WriteLineEntry(writer, ColumnsOfLine(line), plain);
    } else {
      ReadEntryLine(reader, entry);
      writable = IsWritableEntry(entry);
      WriteGroupEntry(writer, entry);
    }
    lines.writable[lines.count] = writable;
    ++lines.count;
    at_end = AtEndOfInput(reader);
    WriteCounter(console, lines.count);
  }
}

// The positions whose counters may stand on the console once the file took `stored`
// bytes of the group's entries: every position before the first entry not stored whole.
// Skipped lines are positions too, so they count up to that entry.
std::size_t PositionsStored(const GroupLines& lines, std::size_t stored) {
  std::size_t whole_entries = stored / GroupEntrySize;
  for (std::size_t position = 0; position < lines.count; ++position) {
    if (!lines.writable[position]) continue;
    if (whole_entries == 0) return position;
    --whole_entries;
  }
  return lines.count;
}

// A report on a group file names it, and the group file made before that its name leads
// to: 51 characters at most, in a text of that size, as the DOS programs' stack is small.
using GroupFileReport = BoundedText<64>;
static_assert(GroupFileReport::Capacity >= std::string_view("Group file  is group file .").size() +
                                               2 * GroupFileName::Capacity,
              "a report on a group file holds both names whole");

void WriteGroupLine(Console& console, std::string_view lead, const GroupId& shown_id,
                    GroupNumber group_number) {
  WriteText(console, lead);
  WriteText(console, shown_id.View());
  WriteNumber(console, group_number, 0);
  WriteLineEnd(console);
}

}  // namespace

GroupFileName MakeGroupFileName(const GroupId& group_id, GroupNumber group_number) {
  // The caller keeps group numbers within 0 to LastGroupNumber: three digits at most.
  std::array<char, MaxNumberLength> digits;
  std::size_t length =
      LayOutNumber(std::clamp<GroupNumber>(group_number, 0, LastGroupNumber), {}, digits);
  GroupFileName name(group_id.View());
  name.Append(std::string_view(digits.data(), length));
  name.Append(".GRP");
  return UpperText(name);
}

CreatedGroupFile CreateGroupFile(Console& console, std::string_view name, FileHandle ascii_input,
                                 MadeGroupFiles& made) {
  Platform& platform = console.platform;
  // In a fresh folder the file is new, and a new file is neither the list nor a group file
  // made before: one call.
  CreatedGroupFile created{.opened = platform.CreateNewFile(name)};
  if (!created.opened.name_taken) return created;
  // What has the name may be a FIFO, whose open waits for its reader: the screen shows
  // this file's line first.
  FlushBeforeWaiting(console);
  // The name is taken. Its file is opened as it is and emptied only once it is known to be
  // neither the list nor a group file made before, so that nothing can take its place in
  // between. Only the file opened is looked at, never its name again.
  created.opened = platform.OpenExistingForWriting(name);
  if (created.opened.error != 0) return created;
  const FileHandle file = created.opened.file;
  if (platform.IsSameOpenFile(file, ascii_input)) {
    created.is_ascii_input = true;
  } else if (created.identity = platform.IdentityOfOpen(file); created.identity.known) {
    // What tells each group file made before apart is learnt by its name, once, and only
    // when a name is found taken, so that a fresh folder costs no call more.
    for (std::size_t index = 0; index < made.count; ++index) {
      FileIdentity& identity = made.identities[index];
      if (!identity.known) identity = platform.IdentityOfName(made.names[index].View());
      if (IsSameFile(identity, created.identity)) {
        created.made_before = index;
        break;
      }
    }
  }
  if (created.is_ascii_input || created.made_before != NoMadeFile) {
    // Only opened, nothing written: how the close goes changes nothing.
    (void)platform.Close(file);
    created.opened.file = NoFile;
    return created;
  }
  if (IoResult emptied = platform.EmptyFile(file); emptied.error != 0) {
    (void)platform.Close(file);
    created.opened = {.file = NoFile, .error = emptied.error, .host_error = emptied.host_error};
  }
  return created;
}

FileHandle OpenGroupFile(Console& console, const GroupId& group_id, GroupNumber group_number,
                         FileHandle ascii_input, MadeGroupFiles& made) {
  GroupFileName name = MakeGroupFileName(group_id, group_number);
  WriteText(console, "Opening Group File Name: ");
  WriteText(console, name.View());
  WriteLineEnd(console);
  CreatedGroupFile created = CreateGroupFile(console, name.View(), ascii_input, made);
  // Emptying the list while it is still being read would lose every line not read yet.
  if (created.is_ascii_input) {
    GroupFileReport message("Group file ");
    message.Append(name.View());
    message.Append(" is the ASCII input file.");
    ReportAndStop(console, message.View(), GroupFileIsInput);
  }
  // Emptying a group file made before would lose its entries, and the run would still
  // end as if all were there.
  if (created.made_before != NoMadeFile) {
    GroupFileReport message("Group file ");
    message.Append(name.View());
    message.Append(" is group file ");
    message.Append(made.names[created.made_before].View());
    message.Append(".");
    ReportAndStop(console, message.View(), GroupFileMadeBefore);
  }
  if (created.opened.error != 0) {
    GroupFileReport message("Opening Group file ");
    message.Append(name.View());
    ReportAndStop(console, message.View(), created.opened.error);
  }
  made.names[made.count] = name;
  made.identities[made.count] = created.identity;
  ++made.count;
  return created.opened.file;
}

ConvertedList ConvertGroups(Console& console, const GroupId& group_id, InputBuffer& ascii_input,
                            ListEncoding encoding) {
  const GroupId shown_id = UpperText(group_id);
  AsciiInputReader reader = StartAsciiInputReader(console, ascii_input, encoding);
  GroupLines lines;
  GroupFileWriter writer;
  MadeGroupFiles made;
  IncompleteFileNote incomplete;
  for (GroupNumber group_number = 0; !AtEndOfInput(reader); ++group_number) {
    // A fourth digit would be cut from the name and overwrite an earlier group's file.
    if (group_number > LastGroupNumber) {
      ReportAndStop(console, GroupLimitMessage, GroupLimitExceeded);
    }
    FileHandle file = OpenGroupFile(console, group_id, group_number, ascii_input.file, made);
    // From its creation to its close, a stop leaves the file unreadable: say so.
    const std::string_view name = made.names[made.count - 1].View();
    NoteIncompleteGroupFile(console, incomplete, name, 0);
    WriteGroupLine(console, "Reading for ", shown_id, group_number);
    StartGroupFile(writer, file);
    ReadGroup(console, reader, writer, lines);
    WriteLineEnd(console);

    // The header counts the entries the file will hold, not the lines read: a reader that
    // trusts it must not read past the end of the file.
    CountGroupEntries(writer);
    // The header and the entries go out in one write. A file that took not even the header
    // is the header's report; one that took less than all is an entry's runtime stop.
    IoResult written = FlushGroupFile(console.platform, writer);
    NoteIncompleteGroupFileSize(console, incomplete, written.count);
    if (written.count < GroupHeaderSize) {
      ReportAndStop(console, "Writing Group Header", HeaderWriteFailed);
    }
    WriteGroupLine(console, "Writing ", shown_id, group_number);
    // A counter says how far the writing got: it is shown only once its entry is in the file.
    if (written.error != 0) {
      WriteCounters(console, PositionsStored(lines, written.count - GroupHeaderSize));
      RuntimeStop(console, written.error, GroupEntryWriteSite);
    }
    WriteCounters(console, lines.count);
    if (ErrorCode error = console.platform.Close(file); error != 0) {
      RuntimeStop(console, error, GroupFileCloseSite);
    }
    NoteGroupFileClosed(console);
    WriteLineEnd(console);
    WriteLineEnd(console);
  }
  return {.look = reader.look, .group_files = made.count};
}

}  // namespace asc2grp
