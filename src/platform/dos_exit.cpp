#include "platform/dos_calls.h"

namespace asc2grp {

// In a file of its own, so that the stack-measuring builds of the programs can bring their
// own end in its place.
void EndDosProcess(int status) {
  DosRegisters end{.ax = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF))};
  (void)CallDos(end);
  for (;;) {
  }
}

}  // namespace asc2grp
