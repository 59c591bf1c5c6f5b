#pragma once

#include <cstddef>
#include <cstdint>

namespace asc2grp {

// The routines a compiler calls for a program that has no C library, as DOS programs here
// have none: copies, fills and comparisons of memory, and 64-bit division, which a 386
// cannot do in one instruction. On DOS they stand behind the names the compiler calls
// (memcpy, __udivdi3, ...); under these names they are tested on any host.

// Copies `count` bytes from `from` to `to`, which do not overlap; returns `to`.
void* CopyMemory(void* to, const void* from, std::size_t count);
// Copies `count` bytes from `from` to `to`, which may overlap; returns `to`.
void* MoveMemory(void* to, const void* from, std::size_t count);
// Sets `count` bytes at `to` to the low byte of `value`; returns `to`.
void* FillMemory(void* to, int value, std::size_t count);
// Compares `count` bytes as unsigned chars: below 0, 0 or above 0 as `a` is less, equal
// or greater.
int CompareMemory(const void* a, const void* b, std::size_t count);
// The first of `count` bytes at `bytes` that is the low byte of `value`, or null.
const void* FindByte(const void* bytes, int value, std::size_t count);
// The length of the NUL-terminated `text`.
std::size_t TextLength(const char* text);

// The quotient and the remainder of `dividend` by `divisor`, rounded towards 0 as C++
// divides. A divisor of 0 gives the largest quotient and the dividend as the remainder:
// the program never divides by 0, so that is only a defined end for a broken one.
struct Quotient64 {
  std::uint64_t quotient;
  std::uint64_t remainder;
};
[[nodiscard]] Quotient64 DivideUnsigned64(std::uint64_t dividend, std::uint64_t divisor);
struct SignedQuotient64 {
  std::int64_t quotient;
  std::int64_t remainder;
};
[[nodiscard]] SignedQuotient64 DivideSigned64(std::int64_t dividend, std::int64_t divisor);

}  // namespace asc2grp
