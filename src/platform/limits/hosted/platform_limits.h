#pragma once

#include <cstddef>
#include <cstdint>

// The sizes the core keeps in fixed buffers, for the hosts with memory to spare: POSIX,
// Windows and the page. The build chooses the folder of this header (ASC2GRP_LIMITS), so
// a host with less memory brings its own sizes without a test on the host in the core.

namespace asc2grp {

// One block of a file read ahead. Memory stays this size however long a line or a list
// is; a larger block means fewer reads of a long list.
constexpr std::size_t InputBlockSize = 64 * 1024;

// Enough for many groups' progress lines between two writes on a pipe or a file.
constexpr std::size_t ConsoleBufferSize = 16 * 1024;

// How wide each number is that tells a file from others (its volume's, its own): as wide
// as the widest host's. A run keeps one identity for each group file it made.
using FileIdentityPart = std::uint64_t;

// A stop's last line is laid down anew in a room of its own while a signal's handler may
// be writing the one laid down before.
constexpr std::size_t StopLineRooms = 2;

// The longest name the program puts together from parts, a pattern's folder part and a
// name matched in it: Windows' longest path, and a name of three bytes a character.
constexpr std::size_t PathCapacity = 32 * 1024 + 1024;

}  // namespace asc2grp
