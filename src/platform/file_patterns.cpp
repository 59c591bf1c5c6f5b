#include "platform/file_patterns.h"

#include <algorithm>
#include <array>

#include "platform_limits.h"

namespace asc2grp {
namespace {

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length of the UTF-8 character that starts `text`: a lead byte and the continuation
// bytes after it, so that ? never takes half of a character.
std::size_t CharacterLength(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

// * and ? as above, on the name as it is; a * that fails further on is tried once more
// with one character more taken, from the last * only, which is enough for any pattern.
bool Matches(std::string_view name, std::string_view pattern) {
  std::size_t at = 0, in = 0;
  std::size_t star = std::string_view::npos, star_at = 0;
  while (at < name.size()) {
    if (in < pattern.size() && pattern[in] == '*') {
      star = ++in;
      star_at = at;
    } else if (in < pattern.size() && pattern[in] == '?') {
      at += CharacterLength(name.substr(at));
      ++in;
    } else if (in < pattern.size() && UpperCase(pattern[in]) == UpperCase(name[at])) {
      ++at;
      ++in;
    } else if (star != std::string_view::npos) {
      star_at += CharacterLength(name.substr(star_at));
      at = star_at;
      in = star;
    } else {
      return false;
    }
  }
  while (in < pattern.size() && pattern[in] == '*') ++in;
  return in == pattern.size();
}

}  // namespace

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
  if (name.empty() || name == "." || name == "..") return false;
  if (Matches(name, pattern)) return true;
  if (name.find('.') != std::string_view::npos) return false;
  // The name with the dot it is read as ending in; a name as long as this is no file's.
  std::array<char, 256> dotted;
  if (name.size() >= dotted.size()) return false;
  std::copy(name.begin(), name.end(), dotted.begin());
  dotted[name.size()] = '.';
  return Matches({dotted.data(), name.size() + 1}, pattern);
}

std::size_t FolderPartLength(std::string_view name, const FileNameRules& rules) {
  return name.find_last_of(rules.path_characters) + 1;
}

FileMatches MatchFiles(Platform& platform, std::string_view pattern,
                       bool (*each)(void* context, std::string_view name), void* context) {
  const FileNameRules& rules = platform.NameRules();
  if (!rules.matches_patterns) return {};
  const std::size_t folder_length = FolderPartLength(pattern, rules);
  const std::string_view last_part = pattern.substr(folder_length);
  if (last_part.find_first_of("*?") == std::string_view::npos) return {};
  // The folder part is kept as given, before each name found.
  std::array<char, PathCapacity> name;
  if (folder_length > name.size()) return {.is_pattern = true, .host_error = rules.no_such_file};
  std::copy_n(pattern.begin(), folder_length, name.begin());
  FileMatches matches{.is_pattern = true};
  matches.host_error =
      platform.ForEachFolderEntry(pattern.substr(0, folder_length), [&](FolderEntry entry) {
        if (entry.is_folder || entry.name.size() > name.size() - folder_length ||
            !MatchesFilePattern(entry.name, last_part)) {
          return true;
        }
        std::copy(entry.name.begin(), entry.name.end(), name.begin() + folder_length);
        ++matches.count;
        return each(context, {name.data(), folder_length + entry.name.size()});
      });
  if (matches.count == 0 && matches.host_error == 0) matches.host_error = rules.no_such_file;
  if (matches.count > 0) matches.host_error = 0;
  return matches;
}

}  // namespace asc2grp
