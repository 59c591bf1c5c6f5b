/*
 * Shows a group's counters by copying a slice of the ready-made CounterRun in a single console
 * step.
 */
#include "conversion/progress_counters.h"

namespace asc2grp {

void WriteCounters(Console& console, std::size_t count) {
  // The run ends at 99, so larger counts are written one by one.
  if (count >= CountersInRun) {
    for (std::size_t i = 1; i <= count; ++i) WriteCounter(console, i);
    return;
  }
  // Starts behind the counter for 0: a count of 12 copies 36 characters from offset 3.
  WriteText(console, {CounterRun.data() + CounterLength, CounterLength * count});
  EndStep(console);
}

}  // namespace asc2grp
