#include "platform/web_platform.h"

#include <cstddef>
#include <cstdint>

#include "platform/file_name_rules.h"
#include "platform/host_calls.h"
#include "platform/web_error.h"

// The host's side, the worker's script (web/host.js): each call returns what it did, or a
// failure as a negative Linux error number. A handle is the host's own small number for a
// file it opened (0 and up), or the standard streams' -1, -2 and -3; no file (-4) is
// none the host knows, on which every call fails.
extern "C" {
// `how`: 0 for reading, 1 for writing a new file (17 where the name is taken), 2 for
// writing the file as it is (made where it is not there).
int asc2grp_host_open(const char* name, std::size_t length, int how);
// 1 when `file` and `other` are open on the very same file, else 0.
int asc2grp_host_same_file(int file, int other);
// Empties the file open for writing as `file`.
int asc2grp_host_empty(int file);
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

// The host's number of a file: its own for a file it opened, -1, -2 and -3 for the
// standard streams, -4 for no file.
int HostHandle(FileHandle file) {
  auto value = static_cast<std::intptr_t>(file);
  return static_cast<int>(value < 0 ? value : HostHandleOf(file));
}

ErrorCode DosErrorOfHost(HostError host_error, IoDirection direction) {
  return DosErrorFromWebHost(static_cast<int>(host_error), direction);
}

// A host call's failure: the host's number, which it returns negated.
HostError FailureOf(int returned) { return static_cast<HostError>(-returned); }

}  // namespace

OpenResult WebPlatform::OpenForReading(std::string_view name) {
  int opened = asc2grp_host_open(name.data(), name.size(), 0);
  if (opened < 0) return FailedOpen(FailureOf(opened), IoDirection::Reading, DosErrorOfHost);
  return {TaggedHandle(opened, IoDirection::Reading), 0};
}

OpenResult WebPlatform::CreateNewFile(std::string_view name) {
  int created = asc2grp_host_open(name.data(), name.size(), 1);
  if (created == -web_host::Exists) return {.name_taken = true};
  if (created < 0) return FailedOpen(FailureOf(created), IoDirection::Writing, DosErrorOfHost);
  return {TaggedHandle(created, IoDirection::Writing), 0};
}

OpenResult WebPlatform::OpenExistingForWriting(std::string_view name) {
  int opened = asc2grp_host_open(name.data(), name.size(), 2);
  if (opened < 0) return FailedOpen(FailureOf(opened), IoDirection::Writing, DosErrorOfHost);
  return {TaggedHandle(opened, IoDirection::Writing), 0};
}

bool WebPlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  return a != NoFile && b != NoFile && asc2grp_host_same_file(HostHandle(a), HostHandle(b)) != 0;
}

// The page's folder has no links and no second names: a file is known by its one name, and
// no other name leads back to it.
FileIdentity WebPlatform::IdentityOfOpen(FileHandle) { return {}; }
FileIdentity WebPlatform::IdentityOfName(std::string_view) { return {}; }

IoResult WebPlatform::EmptyFile(FileHandle file) {
  int emptied = asc2grp_host_empty(HostHandle(file));
  if (emptied < 0) return FailedIo(0, FailureOf(emptied), IoDirection::Writing, DosErrorOfHost);
  return {};
}

// The page's standard input is the answers alone, which no name of the folder leads to.
bool WebPlatform::IsStandardInput(FileHandle) { return false; }

bool WebPlatform::FileExists(std::string_view name) {
  int opened = asc2grp_host_open(name.data(), name.size(), 0);
  if (opened < 0) return false;
  (void)asc2grp_host_close(opened);
  return true;
}

IoResult WebPlatform::Read(FileHandle file, std::span<char> into) {
  if (into.size() > LargestCall) into = into.first(LargestCall);
  int count = asc2grp_host_read(HostHandle(file), into.data(), into.size());
  if (count < 0) return FailedIo(0, FailureOf(count), IoDirection::Reading, DosErrorOfHost);
  return {static_cast<std::size_t>(count), 0};
}

IoResult WebPlatform::Write(FileHandle file, std::span<const char> bytes) {
  const int host_file = HostHandle(file);
  return WriteAll(bytes, web_host::NoSpace, DosErrorOfHost,
                  [host_file](std::span<const char> rest) {
                    if (rest.size() > LargestCall) rest = rest.first(LargestCall);
                    int count = asc2grp_host_write(host_file, rest.data(), rest.size());
                    if (count < 0) return HostWrite{0, FailureOf(count)};
                    return HostWrite{static_cast<std::size_t>(count), 0};
                  });
}

ErrorCode WebPlatform::Close(FileHandle file) {
  int closed = asc2grp_host_close(HostHandle(file));
  if (closed < 0) return DosErrorOfHost(FailureOf(closed), DirectionOf(file));
  return 0;
}

bool WebPlatform::IsTerminal(FileHandle file) {
  return asc2grp_host_is_terminal(HostHandle(file)) != 0;
}

bool WebPlatform::ReadMayWait(FileHandle file) {
  return asc2grp_host_read_may_wait(HostHandle(file)) != 0;
}

// The page's names are code page 437 bytes already, as the answers are.
std::string_view WebPlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  return name.substr(0, room.size());
}

const FileNameRules& WebPlatform::NameRules() const { return PosixFileNameRules; }

std::string_view WebPlatform::LineEnd() const { return "\n"; }

TextEncoding WebPlatform::ShownEncoding() const { return TextEncoding::Utf8; }

std::int64_t WebPlatform::MonotonicMilliseconds() {
  return static_cast<std::int64_t>(asc2grp_host_milliseconds());
}

FailureWords WebPlatform::DescribeFailure(HostError host_error) const {
  return FailureWords(WebHostReason(static_cast<int>(host_error)));
}

bool WebPlatform::IsBrokenPipe(HostError host_error) const {
  return host_error == static_cast<HostError>(web_host::BrokenPipe);
}

void WebPlatform::EndProcess(int status) { asc2grp_host_exit(status); }

}  // namespace asc2grp
