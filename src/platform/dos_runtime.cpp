#include "platform/dos_runtime.h"

namespace asc2grp {

// Byte by byte: the program copies little at a time (a column, a name, a buffer of a few
// KiB), and a 386 gains little from wider moves in 16-bit code. The loops are plain so
// that the compiler, which calls these very routines for its own copies, makes no call of
// them here.

void* CopyMemory(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
  return to;
}

void* MoveMemory(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  // Into a copy that starts after its source, the last byte goes first, so that no byte
  // is overwritten before it is copied.
  if (out > in && out < in + count) {
    for (std::size_t i = count; i > 0; --i) out[i - 1] = in[i - 1];
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
  }
  return to;
}

void* FillMemory(void* to, int value, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(value);
  return to;
}

int CompareMemory(const void* a, const void* b, std::size_t count) {
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < count; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

const void* FindByte(const void* bytes, int value, std::size_t count) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  const auto wanted = static_cast<unsigned char>(value);
  for (std::size_t i = 0; i < count; ++i) {
    if (in[i] == wanted) return in + i;
  }
  return nullptr;
}

std::size_t TextLength(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

Quotient64 DivideUnsigned64(std::uint64_t dividend, std::uint64_t divisor) {
  if (divisor == 0) return {~std::uint64_t{0}, dividend};
  // Long division, one bit of the quotient a step, from the highest bit down.
  std::uint64_t quotient = 0, remainder = 0;
  for (int bit = 63; bit >= 0; --bit) {
    remainder = (remainder << 1) | ((dividend >> bit) & 1);
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= std::uint64_t{1} << bit;
    }
  }
  return {quotient, remainder};
}

SignedQuotient64 DivideSigned64(std::int64_t dividend, std::int64_t divisor) {
  // By the magnitudes, in unsigned arithmetic, where the lowest value has one too.
  auto magnitude = [](std::int64_t value) {
    return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  };
  Quotient64 unsigned_result = DivideUnsigned64(magnitude(dividend), magnitude(divisor));
  // The quotient is negative when the signs differ, the remainder takes the dividend's.
  auto with_sign = [](std::uint64_t value, bool negative) {
    return static_cast<std::int64_t>(negative ? ~value + 1 : value);
  };
  return {with_sign(unsigned_result.quotient, (dividend < 0) != (divisor < 0)),
          with_sign(unsigned_result.remainder, dividend < 0)};
}

}  // namespace asc2grp
