#pragma once

// A console on the in-memory platform, for tests.

#include "console/console.h"
#include "platform/fake_platform.h"

namespace asc2grp {

// The console on `fake`'s standard streams, with `on_failure` told of a failed write or
// typed read, and the buffer of standard input it reads through.
struct ConsoleOnFake {
  ConsoleOnFake(FakePlatform& fake, ConsoleFailureHandler on_failure)
      : console(StartConsole(fake, typed, on_failure)) {}
  InputBuffer typed;
  Console console;
};

}  // namespace asc2grp
