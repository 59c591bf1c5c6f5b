// The end of the stack-measuring builds of the DOS programs (STKASC.EXE, STKVIEW.EXE), in
// place of the programs' own: before the program ends it reads back how far down the
// stack the paint that the startup code laid is gone, and says on standard error how many
// bytes the stack took at its deepest, and how many the data segment left it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/dos_calls.h"

extern "C" {
// The linker script's and the startup code's.
extern char __stack_bottom[];
extern char __data_segment_size[];
extern char StackPaint[];
}

namespace asc2grp {

void EndDosProcess(int status) {
  const auto paint = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(StackPaint));
  const auto bottom = reinterpret_cast<std::uintptr_t>(__stack_bottom);
  const auto top = reinterpret_cast<std::uintptr_t>(__data_segment_size);
  std::uintptr_t untouched = bottom;
  while (untouched < top && *reinterpret_cast<const unsigned char*>(untouched) == paint) {
    ++untouched;
  }
  std::array<char, 40> line{};
  std::size_t length = 0;
  auto put_number = [&](std::uintptr_t value) {
    std::array<char, 8> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) line[length++] = digits[--count];
  };
  for (char c : {'s', 't', 'a', 'c', 'k', ' '}) line[length++] = c;
  put_number(top - untouched);
  line[length++] = ' ';
  put_number(top - bottom);
  line[length++] = '\r';
  line[length++] = '\n';
  DosRegisters write{
      .ax = 0x4000, .bx = 2, .cx = static_cast<std::uint16_t>(length), .dx = OffsetOf(line.data())};
  (void)CallDos(write);
  DosRegisters end{.ax = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF))};
  (void)CallDos(end);
  for (;;) {
  }
}

}  // namespace asc2grp
