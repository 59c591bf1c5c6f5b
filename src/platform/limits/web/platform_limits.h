#pragma once

#include <cstddef>

// The page keeps the sizes of the hosts with memory to spare, and says how deep its stack
// is: a WebAssembly module has no stack but the one its build sets aside in its memory.
#include "../hosted/platform_limits.h"

namespace asc2grp {

// The stack the page's build sets aside. A conversion's deepest frames take about 210 KiB,
// grpview's about 60 KiB; the page's stack test measures them against this size.
constexpr std::size_t StackSize = 512 * 1024;

}  // namespace asc2grp
