#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "conversion/ascii_input_reader.h"
#include "conversion/run_answers.h"
#include "groupfile/group_format.h"
#include "platform/input_buffer.h"
#include "platform/platform.h"

namespace asc2grp {

using GroupNumber = std::int16_t;

// Group numbers have room for three digits in a file name: groups 0 to 999, so at most
// 99,000 lines.
constexpr GroupNumber LastGroupNumber = 999;

// A group file's name: up to 5 characters of identifier, 3 digits and ".GRP".
using GroupFileName = BoundedText<12>;

// One group's lines: how many were read, and which of them made an entry. The entries
// themselves gather in the group file's buffer, held whole before any of them is written.
// Reused for every group, so memory does not grow with the list.
struct GroupLines {
  std::size_t count = 0;
  std::array<bool, GroupCapacity> writable{};
};

// The upper-cased name of the group file for `group_number`, as "AB12.GRP" for ab.
[[nodiscard]] GroupFileName MakeGroupFileName(const GroupId& group_id, GroupNumber group_number);

// The group files a run has made so far, in their numbers' order, and what tells each from
// other files once that was learnt: a later group file's name must not lead back to one.
struct MadeGroupFiles {
  std::size_t count = 0;
  std::array<GroupFileName, LastGroupNumber + 1> names;
  std::array<FileIdentity, LastGroupNumber + 1> identities;
};

// No group file made before.
constexpr std::size_t NoMadeFile = static_cast<std::size_t>(-1);

// What creating a group file found.
struct CreatedGroupFile {
  // The group file open for writing and empty, or why it could not be: only when neither
  // of the two below holds.
  OpenResult opened;
  // The name leads to the list itself, open as the ASCII input file: nothing was touched.
  bool is_ascii_input = false;
  // The name leads to the group file made before under this index: nothing was touched.
  std::size_t made_before = NoMadeFile;
  // What tells the file from others, where it had to be learnt.
  FileIdentity identity{};
};

// Creates the group file `name` for writing, or empties the file of that name, unless
// that file is the list (open as `ascii_input`) or one of the group files `made` before,
// however its name reaches it (another name, a case of it, a link). Learns in `made` what
// tells a group file made before apart, where a taken name needed it. Before an open that
// may wait (a taken name), the screen is made current.
[[nodiscard]] CreatedGroupFile CreateGroupFile(Console& console, std::string_view name,
                                               FileHandle ascii_input, MadeGroupFiles& made);

// Announces and creates (or empties) the group file for `group_number`, adds it to `made`
// and returns it open for writing. Does not return when the file cannot be created, or
// when it is the list itself, open as `ascii_input`, or a group file made before: the
// report names it, and the file is not touched.
[[nodiscard]] FileHandle OpenGroupFile(Console& console, const GroupId& group_id,
                                       GroupNumber group_number, FileHandle ascii_input,
                                       MadeGroupFiles& made);

// What a whole conversion gives back: what the list looked like, and how many group
// files it made.
struct ConvertedList {
  ListLook look;
  std::size_t group_files = 0;
};

// Cuts the list read through `ascii_input` into groups of at most 99 lines and writes
// each to its own group file, numbered from 0, showing the lines read and the entries
// written as counters. Returns what it found once the list is used up; every failure is a
// stop.
ConvertedList ConvertGroups(Console& console, const GroupId& group_id, InputBuffer& ascii_input,
                            ListEncoding encoding = ListEncoding::CodePage437);

}  // namespace asc2grp
