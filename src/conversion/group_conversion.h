#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// One group's lines, held whole before any of its entries is written. Reused for every
// group, so memory does not grow with the list.
struct EntryTable {
  std::size_t count = 0;
  std::array<GroupEntry, GroupCapacity> entries;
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
