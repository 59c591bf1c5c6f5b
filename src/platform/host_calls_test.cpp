#include "platform/host_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace asc2grp {
namespace {

// A host of the test's own: its error numbers and the DOS codes it maps them to.
constexpr HostError NoRoom = 28;
constexpr HostError DeviceFault = 5;
ErrorCode DosCodeOfTestHost(HostError host_error, IoDirection) {
  return host_error == NoRoom ? 101 : 160;
}

TEST(WriteAll, StoresEveryByteAcrossPartialWritesAndEndsAWriteThatStoresNothing) {
  struct Case {
    const char* what;
    std::string_view bytes;
    std::vector<HostWrite> answers;  // what the host's write says at each call, in turn
    IoResult result;
    std::size_t calls;
  };
  const Case cases[] = {
      {"all at once", "0123456789", {{10, 0}}, {10, 0, 0}, 1},
      {"in three parts", "0123456789", {{3, 0}, {4, 0}, {3, 0}}, {10, 0, 0}, 3},
      // A call that stores nothing and says nothing would come again for ever: the
      // device is full.
      {"nothing stored", "0123456789", {{0, 0}}, {0, 101, NoRoom}, 1},
      {"a part, then nothing", "0123456789", {{4, 0}, {0, 0}}, {4, 101, NoRoom}, 2},
      {"a part, then a fault", "0123456789", {{4, 0}, {0, DeviceFault}}, {4, 160, DeviceFault}, 2},
      // Nothing to write is no call, which would store nothing.
      {"nothing to write", "", {}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    std::size_t calls = 0;
    std::string stored;
    IoResult written =
        WriteAll(c.bytes, NoRoom, DosCodeOfTestHost, [&](std::span<const char> rest) {
          // Past its answers the host fails, so that a loop that would not end says so.
          HostWrite answer =
              calls < c.answers.size() ? c.answers[calls] : HostWrite{0, DeviceFault};
          ++calls;
          stored.append(rest.data(), answer.count);
          return answer;
        });
    EXPECT_EQ(written.count, c.result.count) << c.what;
    EXPECT_EQ(written.error, c.result.error) << c.what;
    EXPECT_EQ(written.host_error, c.result.host_error) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_EQ(stored, c.bytes.substr(0, c.result.count)) << c.what;
  }
}

}  // namespace
}  // namespace asc2grp
