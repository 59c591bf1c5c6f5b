/*
 * Replaces a fully consumed block with the next one, overwriting it in place.
 */
#include "platform/input_buffer.h"

namespace asc2grp {

IoResult RefillInput(Platform& platform, InputBuffer& input) {
  if (!input.Empty() || input.exhausted) return {};
  IoResult read = platform.Read(input.file, input.bytes);
  // A failure leaves the buffer empty but not exhausted, so another call reads again.
  if (read.error != 0) return read;
  input.next = 0;
  input.end = read.count;
  if (read.count == 0) input.exhausted = true;
  return read;
}

}  // namespace asc2grp
