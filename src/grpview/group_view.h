#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "console/console.h"
#include "groupfile/group_format.h"
#include "text/bounded_text.h"

namespace asc2grp {

// The largest group file there is; a longer file is read this far, and one byte more to
// know that it is too long.
constexpr std::size_t LargestGroupFile = GroupFileSize(GroupCapacity);

// What checking a group file found: the entries its header counts, or the first byte
// that is not what the format has there.
struct GroupFileCheck {
  bool valid = false;
  std::size_t count = 0;   // entries, when valid
  std::size_t offset = 0;  // of the first fault, when not
  BoundedText<120> fault;  // what is wrong there
};

// Checks `bytes`, the first bytes of a file of `size` bytes in all: a 2-byte count of at
// most 99, then that many entries with their NULs at 20, 48, 76 and 85, the mark "J" at
// 86 and NULs at 87 to 90, and nothing after them.
[[nodiscard]] GroupFileCheck CheckGroupFile(std::span<const char> bytes, std::size_t size);

// The four fields of entry `index` of a valid file, as stored (blank-padded).
struct StoredEntry {
  std::string_view column1, column2, column3, column4;
};
[[nodiscard]] StoredEntry EntryOf(std::span<const char> file, std::size_t index);

// Shows a valid file as a table: a line naming it and its count, a heading, then a row a
// entry with its four columns trimmed. Characters are shown as UTF-8, control
// characters as \xHH, unless `raw` keeps every byte as it is.
void ShowTable(Console& out, std::string_view name, std::span<const char> file, std::size_t count,
               bool raw);

// Writes one file's part of the JSON document: an object with its name, and its count
// and entries or the fault that makes it invalid.
void ShowJson(Console& out, std::string_view name, std::span<const char> file,
              const GroupFileCheck& check);

// True when every entry can travel through a list unchanged: its fields trimmed and
// padded already, its second and fourth columns blank, and no CR or Ctrl-Z in them.
// Otherwise `fault` says which entry cannot.
[[nodiscard]] bool FitsAList(std::span<const char> file, std::size_t count,
                             BoundedText<120>& fault);

// Writes the entries as a DOS list: each a line of the first and the third field as
// stored (47 characters) and CR LF, from which the converter makes the same file again.
// In UTF-8 each character is written as its UTF-8 form, still 47 characters a line, for
// asc2grp --utf8. A file of no entries becomes one empty line, which the converter counts
// but skips.
void WriteAsList(Console& out, std::span<const char> file, std::size_t count, bool utf8 = false);

}  // namespace asc2grp
