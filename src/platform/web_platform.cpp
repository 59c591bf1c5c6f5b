#include "platform/web_platform.h"

#include <cstddef>
#include <cstdint>

#include "platform/web_error.h"

// The host's side, the worker's script (web/host.js): each call returns what it did, or a
// failure as a negative Linux error number. A handle is the host's own small number for a
// file it opened (0 and up), or the standard streams' -1, -2 and -3; no file (-4) is
// none the host knows, on which every call fails.
extern "C" {
int asc2grp_host_open(const char* name, std::size_t length, int for_writing);
int asc2grp_host_read(int file, char* into, std::size_t size);
int asc2grp_host_write(int file, const char* bytes, std::size_t size);
int asc2grp_host_close(int file);
int asc2grp_host_is_terminal(int file);
int asc2grp_host_read_may_wait(int file);
double asc2grp_host_milliseconds();
[[noreturn]] void asc2grp_host_exit(int status);
}

namespace asc2grp {
namespace {

// The most one call hands over: a host count is an int.
constexpr std::size_t LargestCall = 1 << 30;

// A file's handle holds the host's number and whether it was opened for writing; the
// standard streams' handles are the host's numbers for them.
FileHandle HandleOf(int host_file, IoDirection direction) {
  return FileHandle{static_cast<std::intptr_t>(host_file) << 1 |
                    (direction == IoDirection::Writing ? 1 : 0)};
}

int HostHandle(FileHandle file) {
  auto value = static_cast<std::intptr_t>(file);
  return static_cast<int>(value < 0 ? value : value >> 1);
}

IoDirection DirectionOf(FileHandle file) {
  if (file == StandardInput) return IoDirection::Reading;
  if (file == StandardOutput || file == StandardError) return IoDirection::Writing;
  return (static_cast<std::intptr_t>(file) & 1) != 0 ? IoDirection::Writing : IoDirection::Reading;
}

}  // namespace

ErrorCode WebPlatform::Failed(int host_error, IoDirection direction) {
  last_failure_ = host_error;
  return DosErrorFromWebHost(host_error, direction);
}

OpenResult WebPlatform::OpenForReading(std::string_view name) {
  int opened = asc2grp_host_open(name.data(), name.size(), 0);
  if (opened < 0) return {NoFile, Failed(-opened, IoDirection::Reading)};
  return {HandleOf(opened, IoDirection::Reading), 0};
}

OpenResult WebPlatform::CreateTruncated(std::string_view name) {
  int created = asc2grp_host_open(name.data(), name.size(), 1);
  if (created < 0) return {NoFile, Failed(-created, IoDirection::Writing)};
  return {HandleOf(created, IoDirection::Writing), 0};
}

IoResult WebPlatform::Read(FileHandle file, std::span<char> into) {
  if (into.size() > LargestCall) into = into.first(LargestCall);
  int count = asc2grp_host_read(HostHandle(file), into.data(), into.size());
  if (count < 0) return {0, Failed(-count, IoDirection::Reading)};
  return {static_cast<std::size_t>(count), 0};
}

IoResult WebPlatform::Write(FileHandle file, std::span<const char> bytes) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    std::span<const char> rest = bytes.subspan(stored);
    if (rest.size() > LargestCall) rest = rest.first(LargestCall);
    int count = asc2grp_host_write(HostHandle(file), rest.data(), rest.size());
    if (count < 0) return {stored, Failed(-count, IoDirection::Writing)};
    // A host that takes nothing and says nothing is full.
    if (count == 0) return {stored, Failed(web_host::NoSpace, IoDirection::Writing)};
    stored += static_cast<std::size_t>(count);
  }
  return {stored, 0};
}

ErrorCode WebPlatform::Close(FileHandle file) {
  int closed = asc2grp_host_close(HostHandle(file));
  if (closed < 0) return Failed(-closed, DirectionOf(file));
  return 0;
}

bool WebPlatform::IsTerminal(FileHandle file) {
  return asc2grp_host_is_terminal(HostHandle(file)) != 0;
}

bool WebPlatform::ReadMayWait(FileHandle file) {
  return asc2grp_host_read_may_wait(HostHandle(file)) != 0;
}

std::int64_t WebPlatform::MonotonicMilliseconds() {
  return static_cast<std::int64_t>(asc2grp_host_milliseconds());
}

std::string_view WebPlatform::LastFailureReason() const { return WebHostReason(last_failure_); }

void WebPlatform::EndProcess(int status) { asc2grp_host_exit(status); }

}  // namespace asc2grp
