#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/console.h"
#include "groupfile/group_format.h"
#include "text/bounded_text.h"
#include "text/shown_text.h"

namespace asc2grp {

// The largest group file there is. A file is read this far and one byte more, which is
// all its verdict needs: a longer one is too long at the latest there, however long it is.
constexpr std::size_t LargestGroupFile = GroupFileSize(GroupCapacity);

// What checking a group file found: the entries its header counts, or the first byte
// that is not what the format has there.
struct GroupFileCheck {
  bool valid = false;
  std::size_t count = 0;    // entries, when valid
  bool unreadable = false;  // the file could not be read: no byte is at fault
  std::size_t offset = 0;   // of the first fault, when not valid and not unreadable
  BoundedText<255> fault;   // what is wrong there, or the host's words for the failed read
};

// Checks `bytes`, a file's bytes as far as LargestGroupFile and one byte more: a 2-byte
// count of at most 99, then that many entries with their NULs at 20, 48, 76 and 85, the
// mark "J" at 86 and NULs at 87 to 90, and nothing after them. The fault named is at the
// first wrong byte; a file that ends inside an entry is said to, at its end, only when the
// bytes it has are right.
[[nodiscard]] GroupFileCheck CheckGroupFile(std::span<const char> bytes);

// The four fields of entry `index` of a valid file, as stored (blank-padded).
struct StoredEntry {
  std::string_view column1, column2, column3, column4;
};
[[nodiscard]] StoredEntry EntryOf(std::span<const char> file, std::size_t index);

// How the table shows the bytes of the columns.
enum class TableBytes {
  Utf8,         // as ShownCharacter has them: code page 437 turned into UTF-8
  CodePage437,  // as ShownCharacter has them, but bytes from 0x80 up as they are, for a
                // console whose characters are code page 437's
  AsTheyAre,    // every byte as it is (--raw)
};

// Shows a valid file as a table: a line naming it and its count, a heading, then a row a
// entry with its four columns trimmed, their bytes shown as `bytes` says. The name is
// shown as ShowName has it, or as ShowRawName does where the columns' bytes from 0x80 up
// are kept.
void ShowTable(Console& out, std::string_view name, std::span<const char> file, std::size_t count,
               TableBytes bytes);

// Writes one file's part of the JSON document: an object with its name, and its count
// and entries or the fault that makes it invalid (with an offset of null when the file
// could not be read). Its line ends are LF on every host.
void ShowJson(Console& out, std::string_view name, std::span<const char> file,
              const GroupFileCheck& check);

// Valid when every entry of the valid file `file` is the very one the converter writes
// from the line that WriteAsList makes of it: the line holds no CR or Ctrl-Z in its 47
// characters, and the converter's cut and layout of it give back the entry's 91 bytes.
// Otherwise the result names the first entry that cannot travel so, and its first byte
// that would not come back.
[[nodiscard]] GroupFileCheck FitsAList(std::span<const char> file, std::size_t count);

// Writes the entries as a DOS list: each a line of the first and the third field as
// stored (47 characters) and CR LF, from which the converter makes the same file again.
// In UTF-8 each character is written as its UTF-8 form, still 47 characters a line, for
// asc2grp --utf8. A file of no entries becomes one empty line, which the converter counts
// but skips.
void WriteAsList(Console& out, std::span<const char> file, std::size_t count, bool utf8 = false);

}  // namespace asc2grp
