/*
 * Checks the DOS runtime's memory and division routines on the build host, some beside the host's
 * own memcmp, memchr, memmove and division, the others against results written out. The cases sit
 * in tables that a loop walks. Where the host gives the expected answer, a row must be defined for
 * the host too.
 */
#include "platform/dos_runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace asc2grp {
namespace {

TEST(DosRuntime, CopiesFillsComparesAndFindsAsTheCLibraryDoes) {
  const std::string source = "ab\0c\x80\xff\x7f";
  std::array<char, 8> copied{};
  EXPECT_EQ(CopyMemory(copied.data(), source.data(), source.size()), copied.data());
  EXPECT_EQ(std::string(copied.data(), source.size()), source);
  std::array<char, 8> filled{};
  // Only the low byte of 0x1A5, A5, is stored. Six bytes are compared after a fill of five, so the
  // zero shows that the fill stops at its count.
  EXPECT_EQ(FillMemory(filled.data(), 0x1A5, 5), filled.data());
  EXPECT_EQ(std::string(filled.data(), 6), std::string("\xa5\xa5\xa5\xa5\xa5\0", 6));

  struct Case {
    // Both texts of a row have one length, as the size of `a` bounds the reads in `b` too.
    std::string a, b;
  };
  // Bytes from 0x80 on compare as unsigned, above every ASCII byte, as memcmp has them.
  for (Case c : {Case{"abc", "abd"},
                 {"abd", "abc"},
                 {"same", "same"},
                 {"\x80", "\x7f"},
                 {std::string("a\0b", 3), std::string("a\0c", 3)},
                 {"", ""},
                 {"\xff", "\xfe"}}) {
    const int expected = std::memcmp(c.a.data(), c.b.data(), c.a.size());
    const int got = CompareMemory(c.a.data(), c.b.data(), c.a.size());
    // memcmp promises only the sign of its result, so both results are brought down to -1, 0 or 1.
    EXPECT_EQ((got > 0) - (got < 0), (expected > 0) - (expected < 0)) << c.a << " " << c.b;
  }

  const std::string haystack = "find the\xa5 LF\n here\n";
  for (int wanted : {0x0A, 0x66, 0xA5, 0x1A5, 0x7A, 0x00}) {
    EXPECT_EQ(FindByte(haystack.data(), wanted, haystack.size()),
              std::memchr(haystack.data(), wanted, haystack.size()))
        << wanted;
  }
  EXPECT_EQ(FindByte(haystack.data(), 'h', 1), nullptr);  // only the bytes counted
  EXPECT_EQ(TextLength(""), 0u);
  EXPECT_EQ(TextLength("twelve chars"), 12u);
}

TEST(DosRuntime, MovesOverlappingBytesInEitherDirection) {
  struct Case {
    std::size_t to, from, count;
  };
  // The first row must leave 010123458; copied front to back it would give 010101018.
  for (Case c : {Case{2, 0, 6}, {0, 2, 6}, {1, 0, 7}, {0, 1, 7}, {3, 3, 4}, {0, 4, 4}}) {
    std::array<char, 9> mine = {'0', '1', '2', '3', '4', '5', '6', '7', '8'};
    std::array<char, 9> theirs = mine;
    EXPECT_EQ(MoveMemory(mine.data() + c.to, mine.data() + c.from, c.count), mine.data() + c.to);
    std::memmove(theirs.data() + c.to, theirs.data() + c.from, c.count);
    // All nine bytes are compared, so a write outside the moved range shows too.
    EXPECT_EQ(std::string(mine.data(), 9), std::string(theirs.data(), 9))
        << c.to << " from " << c.from;
  }
}

TEST(DosRuntime, DividesSixtyFourBitNumbersAsTheHostDoes) {
  constexpr std::uint64_t Top = std::numeric_limits<std::uint64_t>::max();
  struct Unsigned {
    std::uint64_t dividend, divisor;
  };
  for (Unsigned c : {Unsigned{0, 1},
                     {7, 2},
                     {99000, 99},
                     {Top, 1},
                     {Top, Top},
                     {Top, 10},
                     {Top - 1, Top},
                     {1ull << 63, 3},
                     {0x123456789ABCDEFull, 0xFFFFFFFFull},
                     {0xFFFFFFFF00000000ull, 0x100000001ull},
                     {5, 9}}) {
    Quotient64 got = DivideUnsigned64(c.dividend, c.divisor);
    EXPECT_EQ(got.quotient, c.dividend / c.divisor) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(got.remainder, c.dividend % c.divisor) << c.dividend << " % " << c.divisor;
  }
  // Division by 0 is undefined on the host, so it stays out of the table above.
  EXPECT_EQ(DivideUnsigned64(12, 0).quotient, Top);
  EXPECT_EQ(DivideUnsigned64(12, 0).remainder, 12u);

  constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
  // Lowest by -1 has to stay out of these rows: its quotient, 2^63, does not fit, and the host's
  // own division would overflow.
  struct Signed {
    std::int64_t dividend, divisor;
  };
  // C++ rounds towards 0, and the remainder takes the dividend's sign.
  for (Signed c : {Signed{7, 2},
                   {-7, 2},
                   {7, -2},
                   {-7, -2},
                   {-1, 10},
                   {Lowest, 1},
                   {Lowest, 7},
                   {Lowest, Highest},
                   {Highest, -3},
                   {-99000, 1000},
                   {0, -5}}) {
    SignedQuotient64 got = DivideSigned64(c.dividend, c.divisor);
    EXPECT_EQ(got.quotient, c.dividend / c.divisor) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(got.remainder, c.dividend % c.divisor) << c.dividend << " % " << c.divisor;
  }
}

}  // namespace
}  // namespace asc2grp
