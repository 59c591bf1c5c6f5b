#include <array>

#include "conversion/run_end_meanings.h"

namespace asc2grp {
namespace {

// Apart from the words of run_end_meanings.cpp: the runtime stop links these codes, and
// no program needs the reports' causes, for which the DOS builds, whose data shares a
// segment with the stack, have no room.
constexpr std::array Codes = {
    RuntimeStopCode{2, "file not found"},      RuntimeStopCode{3, "path not found"},
    RuntimeStopCode{4, "too many open files"}, RuntimeStopCode{5, "access denied"},
    RuntimeStopCode{6, "invalid handle"},      RuntimeStopCode{8, "not enough memory"},
    RuntimeStopCode{101, "disk full"},         RuntimeStopCode{150, "write-protected"},
    RuntimeStopCode{152, "device not ready"},  RuntimeStopCode{160, "write fault"},
    RuntimeStopCode{161, "read fault"},        RuntimeStopCode{162, "any other failure"},
};

}  // namespace

constinit const std::span<const RuntimeStopCode> RuntimeStopCodes = Codes;

}  // namespace asc2grp
