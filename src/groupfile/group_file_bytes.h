#pragma once

// Group files as bytes spelled out for tests, independent of the writer they check.

#include <cstddef>
#include <string>
#include <string_view>

namespace asc2grp {

// The 91 bytes of an entry from its four fields, each given at its full width: each
// followed by a NUL, then the mark J and four NULs.
inline std::string EntryBytes(std::string_view field1, std::string_view field2,
                              std::string_view field3, std::string_view field4) {
  using namespace std::string_literals;
  return std::string(field1) + '\0' + std::string(field2) + '\0' + std::string(field3) + '\0' +
         std::string(field4) + '\0' + "J\0\0\0\0"s;
}

// The entry a line of the list makes: its first and third column, as they stand after
// trimming, blank-padded to 20 and 27; the second and fourth column blank.
inline std::string ListEntryBytes(std::string_view column1, std::string_view column3) {
  return EntryBytes(
      std::string(column1) + std::string(20 - column1.size(), ' '), std::string(27, ' '),
      std::string(column3) + std::string(27 - column3.size(), ' '), std::string(8, ' '));
}

// A group file: the count, low byte first, then `entries`.
inline std::string GroupFileBytes(std::size_t count, const std::string& entries) {
  return std::string{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)} + entries;
}

}  // namespace asc2grp
