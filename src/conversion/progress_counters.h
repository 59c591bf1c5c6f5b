#pragma once

#include <array>
#include <cstddef>

#include "console/console.h"
#include "groupfile/group_format.h"
#include "text/number_layout.h"

namespace asc2grp {

// The group loop shows the lines read and written as counters that overwrite each other:
// each count as WriteNumber shows it in a width of 2, then a lone CR.
constexpr std::size_t CounterWidth = 2;
constexpr std::size_t CounterLength = CounterWidth + 1;

// " 0\r 1\r ... 99\r": every count from 0 to 99 as a counter, laid down once; a group shows
// those from 1 on. Written twice for every line of the list, so the usual counter is a
// copy from here.
constexpr std::size_t CountersInRun = GroupCapacity + 1;
inline constexpr std::array<char, CountersInRun* CounterLength> CounterRun = [] {
  std::array<char, CountersInRun * CounterLength> run{};
  for (std::size_t count = 0; count < CountersInRun; ++count) {
    std::array<char, MaxNumberLength> laid{};
    (void)LayOutNumber(static_cast<std::int64_t>(count), {.width = CounterWidth}, laid);
    run[CounterLength * count] = laid[0];
    run[CounterLength * count + 1] = laid[1];
    run[CounterLength * count + 2] = '\r';
  }
  return run;
}();
static_assert(CountersInRun == 100, "every count from 0 to 99 fits two columns");

// The counter for `count`, then WriteReturn, so that the next counter overwrites it.
inline void WriteCounter(Console& console, std::size_t count) {
  if (count < CountersInRun) {
    // The counter and its CR stand together in the run: one text, then the step's end.
    WriteText(console, {CounterRun.data() + CounterLength * count, CounterLength});
    EndStep(console);
    return;
  }
  WriteNumber(console, static_cast<std::int32_t>(count), CounterWidth);
  WriteReturn(console);
}

// The counters 1 to `count` one after another, as WriteCounter writes each, in one step:
// they stand on the screen for less than a frame.
void WriteCounters(Console& console, std::size_t count);

}  // namespace asc2grp
