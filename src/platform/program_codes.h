#pragma once

#include <array>
#include <cstddef>

#include "platform/platform.h"

namespace asc2grp {

// The codes the program reports failures of its own with, beyond the host's error numbers.
// They live below the hosts' mappings, which must never pass a host's number of the same
// value on as if it were one of them.
constexpr ErrorCode HeaderWriteFailed = 1099;
constexpr ErrorCode GroupLimitExceeded = 1100;
constexpr ErrorCode GroupIdRejected = 1101;
constexpr ErrorCode GroupIdIsDevice = 1102;
constexpr ErrorCode GroupFileIsInput = 1103;
constexpr ErrorCode ListNotUtf8 = 1104;
constexpr ErrorCode ListCharacterLacking = 1105;
constexpr ErrorCode GroupFileMadeBefore = 1106;
constexpr ErrorCode AnswerMissing = 1107;

// Every one of them, in order: the range a host's mapping keeps clear is taken from here.
constexpr std::array ProgramCodes = {HeaderWriteFailed,    GroupLimitExceeded,  GroupIdRejected,
                                     GroupIdIsDevice,      GroupFileIsInput,    ListNotUtf8,
                                     ListCharacterLacking, GroupFileMadeBefore, AnswerMissing};
constexpr ErrorCode FirstProgramCode = ProgramCodes.front();
constexpr ErrorCode LastProgramCode = ProgramCodes.back();

// The codes follow one another without a gap, so that the range holds each and no other.
[[nodiscard]] constexpr bool ProgramCodesFollowOneAnother() {
  for (std::size_t i = 1; i < ProgramCodes.size(); ++i) {
    if (ProgramCodes[i] != ProgramCodes[i - 1] + 1) return false;
  }
  return true;
}
static_assert(ProgramCodesFollowOneAnother(), "a new code of the program's goes last, numbered on");

}  // namespace asc2grp
