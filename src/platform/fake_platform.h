#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/fault_platform.h"
#include "platform/memory_platform.h"
#include "platform/posix_error.h"

namespace asc2grp {

// The in-memory host behind the fault injector, for tests, benchmarks and the fuzz
// target: what the host holds is this object's own (files, the standard streams), and
// any call can be made to fail by what it acts on. Its faults are POSIX error numbers,
// mapped as the POSIX platform maps them.
class FakePlatform final : public MemoryHost, public FaultPlatform {
 public:
  FakePlatform() : FaultPlatform(memory_, DosErrorFromErrno, ENOSPC), memory_(*this) {}
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

 private:
  MemoryPlatform memory_;
};

// How a run through the fake ended, seen from outside the process that ran it.
struct FakeOutcome {
  bool exited = false;  // ended through Platform::Exit
  int status = -1;      // the exit status, or the signal that killed it
  std::string standard_output;
  std::string standard_error;
  std::map<std::string, std::string> files;
  std::vector<FakeCall> call_log;
};

// Runs `body` against `platform` in a child process, so that the program's stops end
// the child and not the test, and brings back everything the child left. Windows has no
// fork: there the body runs in this process and the end it asks for jumps back here, so
// `platform` keeps what the body did to it, what the body held on the stack is abandoned
// unfreed, and a body that aborts ends the test program.
[[nodiscard]] FakeOutcome RunToExit(FakePlatform& platform,
                                    const std::function<void(FakePlatform&)>& body);

}  // namespace asc2grp
