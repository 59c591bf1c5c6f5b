#pragma once

#include <cstddef>
#include <cstdint>

// The sizes the core keeps in fixed buffers, for DOS: the data and the stack of a program
// share one segment of 64 KiB, so every buffer is as small as its work allows. Nothing
// here changes a byte the programs write, only how often they call DOS.

namespace asc2grp {

// One block of the list read ahead: a few sectors per read.
constexpr std::size_t InputBlockSize = 4 * 1024;

// Enough for the progress lines of a group between two writes to a file.
constexpr std::size_t ConsoleBufferSize = 2 * 1024;

// DOS numbers no files: what tells one from another is drawn from its canonical name, in
// three numbers of 16 bits. A run keeps one identity for each of its up to 1000 group
// files, on the stack.
using FileIdentityPart = std::uint16_t;

// The longest name the program puts together from parts: DOS's longest path, a drive, a
// folder path of 64 characters and a name, with room to spare.
constexpr std::size_t PathCapacity = 260;

// The stack, from the top of the data segment down: what the segment leaves once the data
// is laid out, of which the deepest run uses this much and no more.
constexpr std::size_t StackSize = 52 * 1024;

}  // namespace asc2grp
