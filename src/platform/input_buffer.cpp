#include "platform/input_buffer.h"

namespace asc2grp {

ErrorCode RefillInput(Platform& platform, InputBuffer& input) {
  if (!input.Empty() || input.exhausted) return 0;
  IoResult read = platform.Read(input.file, input.bytes);
  if (read.error != 0) return read.error;
  input.next = 0;
  input.end = read.count;
  if (read.count == 0) input.exhausted = true;
  return 0;
}

}  // namespace asc2grp
