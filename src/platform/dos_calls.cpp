#include "platform/dos_calls.h"

namespace asc2grp {

bool CallDos(DosRegisters& registers) {
  bool failed = false;
  asm volatile("int $0x21"
               : "=@ccc"(failed), "+a"(registers.ax), "+b"(registers.bx), "+c"(registers.cx),
                 "+d"(registers.dx), "+S"(registers.si), "+D"(registers.di)
               :
               : "memory", "cc");
  return failed;
}

std::uint32_t TimerTicksSinceMidnight() {
  std::uint16_t low = 0, high = 0;
  // Read with interrupts off, so that the timer does not count between the two halves.
  asm volatile(
      "pushw %%es\n\t"
      "movw $0x40, %%ax\n\t"
      "movw %%ax, %%es\n\t"
      "cli\n\t"
      "movw %%es:0x6C, %0\n\t"
      "movw %%es:0x6E, %1\n\t"
      "sti\n\t"
      "popw %%es"
      : "=r"(low), "=r"(high)
      :
      : "ax", "memory");
  return (static_cast<std::uint32_t>(high) << 16) | low;
}

}  // namespace asc2grp
