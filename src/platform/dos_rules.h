#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// What the DOS platform works out for itself, as plain functions that compile on every host.

// The command tail as DOS keeps it at offset 80h of the program segment prefix: a length
// byte, at most 127 characters, a CR. The arguments are the runs of characters between
// blanks and tabs, as typed (/? among them: what it asks for is the programs' rule). Each
// is copied into `text` with a NUL after it and pointed at from `arguments`, in order;
// returns how many there are. `arguments` takes 64 pointers, as many as 127 characters can
// hold, and `text` their characters: each argument's NUL takes the place of the blank
// that parts it from the next, so 128 bytes hold them all.
constexpr std::size_t CommandTailRoom = 128;
constexpr std::size_t CommandTailTextRoom = CommandTailRoom;
constexpr std::size_t MostArguments = 64;
[[nodiscard]] std::size_t SplitCommandTail(const unsigned char* tail,
                                           std::span<char, CommandTailTextRoom> text,
                                           std::span<const char*, MostArguments> arguments);

// What tells a file from every other on DOS, which numbers no files: its canonical name,
// as TRUENAME (INT 21h AH=60h) gives it, hashed into the identity's three parts. Equal
// names give equal identities; unequal ones the same only by a coincidence of 1 in 2^48,
// and then a run refuses a group file it could have written (1103, 1106), never one
// that it must not write.
[[nodiscard]] FileIdentity IdentityOfCanonicalName(std::string_view canonical_name);

}  // namespace asc2grp
