/*
 * Runs a test body until it ends its process and gathers what the fake platform then holds. Both
 * versions hang on the on_exit hook: on Windows it copies the results and jumps back into
 * RunToExit, elsewhere it sends them from a forked child through a pipe and the parent rebuilds
 * them. Records are taken in the order they were put: status, output, errors, call log, then each
 * file's name and content.
 */
#include "platform/fake_platform.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace asc2grp {

#if defined(_WIN32)

// Windows has no fork: the body runs in this process, and the end of the process it asks
// for jumps back here instead. What the body left on the stack is abandoned, which a test
// can afford.
FakeOutcome RunToExit(FakePlatform& platform, const std::function<void(FakePlatform&)>& body) {
  FakeOutcome outcome;
  void* resume[5];
  platform.on_exit = [&](int status) {
    outcome.exited = true;
    outcome.status = status;
    outcome.standard_output = platform.standard_output;
    outcome.standard_error = platform.standard_error;
    outcome.files = platform.files;
    outcome.call_log = platform.call_log;
    __builtin_longjmp(resume, 1);
  };
  // The first pass gives 0 and runs the body; the jump from on_exit arrives here with 1, so 250 is
  // set only when the body returned.
  if (__builtin_setjmp(resume) == 0) {
    body(platform);
    outcome.status = 250;  // the body returned without ending the process
  }
  // The hook refers to locals of this call, so it must not outlive them.
  platform.on_exit = nullptr;
  return outcome;
}

#else

namespace {

// The child's report travels through a pipe as length-prefixed records.
void PutRecord(std::string& out, std::string_view bytes) {
  std::uint64_t length = bytes.size();
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out.append(bytes);
}

// False means that no whole record is left, which is also how the list of files ends.
bool TakeRecord(std::string_view& in, std::string& record) {
  std::uint64_t length = 0;
  if (in.size() < sizeof length) return false;
  std::copy_n(in.data(), sizeof length, reinterpret_cast<char*>(&length));
  in.remove_prefix(sizeof length);
  if (in.size() < length) return false;
  record.assign(in.substr(0, length));
  in.remove_prefix(length);
  return true;
}

void WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(file, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace

FakeOutcome RunToExit(FakePlatform& platform, const std::function<void(FakePlatform&)>& body) {
  int channel[2];
  if (::pipe(channel) != 0) std::abort();
  pid_t child = ::fork();
  if (child < 0) std::abort();
  if (child == 0) {
    ::close(channel[0]);
    // Set in the child alone: the parent's platform stays as it was, and results come back only
    // through the report.
    platform.on_exit = [&](int status) {
      const FakePlatform& ended = platform;
      std::string report;
      PutRecord(report, std::to_string(status));
      PutRecord(report, ended.standard_output);
      PutRecord(report, ended.standard_error);
      std::string log;
      for (const FakeCall& call : ended.call_log) {
        // The operation is one character, so the number follows it directly: operation 2 with 15
        // before it on A.GRP gives "215 A.GRP". A target may hold blanks but no newline, which
        // ends the entry.
        log += static_cast<char>('0' + static_cast<int>(call.operation));
        log += std::to_string(call.output_before) + ' ';
        log += call.target;
        log += '\n';
      }
      PutRecord(report, log);
      for (const auto& [name, content] : ended.files) {
        PutRecord(report, name);
        PutRecord(report, content);
      }
      WriteAll(channel[1], report);
      ::close(channel[1]);
    };
    body(platform);
    // The body returned without ending the process: no report, a status of its own.
    std::_Exit(250);
  }
  ::close(channel[1]);
  std::string report;
  char block[65536];
  // The pipe is drained before the wait: a child with more to report than the pipe holds blocks
  // until it is read, and waiting first would hang both.
  for (;;) {
    ssize_t count = ::read(channel[0], block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    report.append(block, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }

  FakeOutcome outcome;
  std::string_view in = report;
  std::string status, log;
  if (TakeRecord(in, status) && TakeRecord(in, outcome.standard_output) &&
      TakeRecord(in, outcome.standard_error) && TakeRecord(in, log)) {
    outcome.exited = true;
    for (std::string_view rest = log; !rest.empty();) {
      std::size_t end = rest.find('\n');
      std::size_t blank = rest.find(' ');
      outcome.call_log.push_back({static_cast<FakeOperation>(rest[0] - '0'),
                                  std::string(rest.substr(blank + 1, end - blank - 1)),
                                  std::stoul(std::string(rest.substr(1, blank - 1)))});
      rest.remove_prefix(end + 1);
    }
    outcome.status = std::atoi(status.c_str());
    std::string name, content;
    while (TakeRecord(in, name) && TakeRecord(in, content)) outcome.files[name] = content;
  } else {
    // Without the four leading records `exited` stays false: a child killed by signal 6 gives -6,
    // a body that returned 250.
    outcome.status = WIFSIGNALED(wait_status) ? -WTERMSIG(wait_status) : WEXITSTATUS(wait_status);
  }
  return outcome;
}

#endif

}  // namespace asc2grp
