// The names under which the compiler calls the routines of dos_runtime.h, for the DOS
// build alone: on any other host the C library has them.

#include <cstddef>
#include <cstdint>

#include "platform/dos_calls.h"
#include "platform/dos_runtime.h"

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
  return asc2grp::CopyMemory(to, from, count);
}
void* memmove(void* to, const void* from, std::size_t count) {
  return asc2grp::MoveMemory(to, from, count);
}
void* memset(void* to, int value, std::size_t count) {
  return asc2grp::FillMemory(to, value, count);
}
int memcmp(const void* a, const void* b, std::size_t count) {
  return asc2grp::CompareMemory(a, b, count);
}
void* memchr(const void* bytes, int value, std::size_t count) {
  return const_cast<void*>(asc2grp::FindByte(bytes, value, count));
}
std::size_t strlen(const char* text) { return asc2grp::TextLength(text); }

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
  return asc2grp::DivideUnsigned64(dividend, divisor).quotient;
}
std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
  return asc2grp::DivideUnsigned64(dividend, divisor).remainder;
}
std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor) {
  return asc2grp::DivideSigned64(dividend, divisor).quotient;
}
std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor) {
  return asc2grp::DivideSigned64(dividend, divisor).remainder;
}

// Only a broken program gets here (a failure handler that returned, a platform that did
// not end the process): it ends as C programs end on abort, with status 3.
[[noreturn]] void abort() { asc2grp::EndDosProcess(3); }

}  // extern "C"

// Nothing is ever allocated, so nothing is freed; the platform's virtual destructor names
// a deallocation all the same.
void operator delete(void*) noexcept { abort(); }
void operator delete(void*, std::size_t) noexcept { abort(); }

namespace std {
// What the C++ library calls where it would throw (a substr beyond a text's end), which the
// program never does: without exceptions, a broken program ends.
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { abort(); }
}  // namespace std
