#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// Where a host's shells leave * and ? in file arguments to the program (its name rules'
// `matches_patterns`), the program matches them by these rules, the same on every such
// host: only a name's last part is a pattern, its folder part is kept as it was given.

// What a look for the files that a pattern names found.
struct FileMatches {
  // The name was a pattern that the program is to match itself, and the folder was looked at.
  bool is_pattern = false;
  std::size_t count = 0;     // names handed on
  HostError host_error = 0;  // why none was, when count is 0
};

// True when the file name `name` matches `pattern`: letters of either case alike, ?
// one character (names are UTF-8), * any run of characters or none. A name without a
// dot is matched as if it ended in one, so that *.* matches every name and *. the names
// without an extension. "." and ".." match no pattern.
[[nodiscard]] bool MatchesFilePattern(std::string_view name, std::string_view pattern);

// The length of `name`'s folder part: up to and with its last path character under `rules`.
[[nodiscard]] std::size_t FolderPartLength(std::string_view name, const FileNameRules& rules);

// Hands `each` the name of every file, not folder, that `pattern`'s last part matches,
// each after the pattern's folder part, in the order the host lists them, until `each`
// returns false. Where the host's shells match patterns, or the last part holds no * or
// ?, `pattern` is no pattern: nothing is looked at. A pattern that matches no file gives
// the host's error for a missing file; a folder that cannot be listed, its own.
FileMatches MatchFiles(Platform& platform, std::string_view pattern,
                       bool (*each)(void* context, std::string_view name), void* context);

template <typename Each>
FileMatches ForEachFileMatching(Platform& platform, std::string_view pattern, Each each) {
  return MatchFiles(
      platform, pattern,
      [](void* context, std::string_view name) { return (*static_cast<Each*>(context))(name); },
      &each);
}

}  // namespace asc2grp
