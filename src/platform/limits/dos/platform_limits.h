#pragma once

#include <cstddef>
#include <cstdint>

// The sizes the core keeps in fixed buffers, for DOS: the data and the stack of a program
// share one segment of 64 KiB, so every buffer is as small as its work allows. Nothing
// here changes a byte the programs write, only how often they call DOS.

namespace asc2grp {

// One block of the list read ahead: four sectors a read.
constexpr std::size_t InputBlockSize = 2 * 1024;

// The progress lines of a group go out in two writes or so to a file: DOS takes them at
// once, and the stack keeps its 8 KiB to spare.
constexpr std::size_t ConsoleBufferSize = 512;

// A stop's last line is laid down in one room: the DOS programs handle no signal, so
// nothing reads the line while it changes but the stops themselves.
constexpr std::size_t StopLineRooms = 1;

// DOS numbers no files: what tells one from another is drawn from its canonical name, in
// three numbers of 16 bits. A run keeps one identity for each of its up to 1000 group
// files, on the stack.
using FileIdentityPart = std::uint16_t;

// The longest name the program puts together from parts: DOS's longest path, a drive, a
// folder path of 64 characters and a name, with room to spare.
constexpr std::size_t PathCapacity = 260;

// The stack, from the top of the data segment down: the link fails when the data leaves it
// less. The deepest run takes about 47 KiB (1000 group files' names and identities, a
// group's entries and its file's bytes, two read blocks); the stack test holds it to 8 KiB
// below what the data leaves.
constexpr std::size_t StackSize = 54 * 1024;

}  // namespace asc2grp
