#pragma once

#include <cstdint>

namespace asc2grp {

// DOS's own calls, through INT 21h, for the DOS build alone. Every pointer the program
// holds is an offset in its data segment, which DS and ES always are, so a call's DS:DX or
// ES:DI is a pointer's low 16 bits.

// The registers a call of INT 21h takes and gives back.
struct DosRegisters {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
};

// Calls INT 21h with `registers` and leaves in them what DOS gave back. Returns true when
// the call failed (DOS sets the carry flag): AX then holds DOS's error number.
[[nodiscard]] bool CallDos(DosRegisters& registers);

// The offset of `pointer` in the data segment, as a call's register takes it.
[[nodiscard]] inline std::uint16_t OffsetOf(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Ends the program with `status` (INT 21h AH=4Ch): DOS closes its files.
[[noreturn]] void EndDosProcess(int status);

// The BIOS's count of timer ticks since midnight (18.2 a second), as it keeps it in its
// data area at 0040h:006Ch.
[[nodiscard]] std::uint32_t TimerTicksSinceMidnight();

}  // namespace asc2grp

extern "C" {
// The startup code's: the device's error number that the last critical error (INT 24h)
// named, 0 to 12.
std::uint16_t DosDeviceError();
// Runs the program `name` with the EXEC parameter block `block` (INT 21h AX=4B00h) and
// waits for it to end: 0 when it ran, else DOS's error number.
std::uint16_t DosExecute(const char* name, void* block);
}
