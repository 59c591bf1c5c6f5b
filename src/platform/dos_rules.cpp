#include "platform/dos_rules.h"

#include <algorithm>
#include <cstdint>

namespace asc2grp {

std::size_t SplitCommandTail(const unsigned char* tail, std::span<char, CommandTailTextRoom> text,
                             std::span<const char*, MostArguments> arguments) {
  // DOS ends the tail with a CR, which its length does not count; a tail whose length is
  // wrong ends at the CR all the same, and never past the 127 characters the field holds.
  const std::size_t length = std::min<std::size_t>(tail[0], CommandTailRoom - 1);
  std::size_t count = 0, used = 0;
  std::size_t at = 1;
  while (at <= length && tail[at] != '\r' && count < arguments.size()) {
    if (tail[at] == ' ' || tail[at] == '\t') {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at <= length && tail[at] != '\r' && tail[at] != ' ' && tail[at] != '\t') ++at;
    std::string_view argument(reinterpret_cast<const char*>(tail + start), at - start);
    arguments[count++] = text.data() + used;
    used = static_cast<std::size_t>(std::copy(argument.begin(), argument.end(),
                                              text.begin() + static_cast<std::ptrdiff_t>(used)) -
                                    text.begin());
    text[used++] = '\0';
  }
  return count;
}

FileIdentity IdentityOfCanonicalName(std::string_view canonical_name) {
  // FNV-1a over the name's bytes, 64 bits, of which the identity keeps 48.
  std::uint64_t hash = 14695981039346656037u;
  for (char c : canonical_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211u;
  }
  return {.known = true,
          .volume = static_cast<FileIdentityPart>(hash >> 32),
          .number_high = static_cast<FileIdentityPart>(hash >> 16),
          .number = static_cast<FileIdentityPart>(hash)};
}

}  // namespace asc2grp
