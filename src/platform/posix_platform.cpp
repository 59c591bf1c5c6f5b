#include "platform/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/file_name_rules.h"
#include "platform/host_calls.h"
#include "platform/posix_error.h"

namespace asc2grp {
namespace {

FileHandle HandleOf(int descriptor, IoDirection direction) {
  return TaggedHandle(descriptor, direction);
}

int DescriptorOf(FileHandle file) {
  // The standard streams are descriptors 0, 1 and 2; no file is no descriptor, on which
  // every call fails with EBADF.
  if (file == StandardInput) return STDIN_FILENO;
  if (file == StandardOutput) return STDOUT_FILENO;
  if (file == StandardError) return STDERR_FILENO;
  if (file == NoFile) return -1;
  return static_cast<int>(HostHandleOf(file));
}

// errno, as the host error a result carries.
HostError LastHostError() { return static_cast<HostError>(errno); }

// Room for any name the program builds or is given; a longer one cannot be a path.
using PathBuffer = std::array<char, 4096>;

// Copies `name` with its terminating NUL. Returns the host error that a name which
// cannot reach the file system gets: ENOENT for an embedded NUL, ENAMETOOLONG.
HostError ToPath(std::string_view name, PathBuffer& path) {
  if (name.find('\0') != std::string_view::npos) return ENOENT;
  if (name.size() >= path.size()) return ENAMETOOLONG;
  std::copy(name.begin(), name.end(), path.begin());
  path[name.size()] = '\0';
  return 0;
}

struct HostOpen {
  int file = -1;
  HostError error_number = 0;
};

HostOpen OpenPath(std::string_view name, int flags) {
  PathBuffer path;
  if (HostError refused = ToPath(name, path); refused != 0) return {-1, refused};
  for (;;) {
    int file = ::open(path.data(), flags | O_CLOEXEC, 0666);
    if (file >= 0) return {file, 0};
    if (errno != EINTR) return {-1, LastHostError()};
  }
}

// True when `status` is that of the very file open on `file`: the same file, by whatever
// name or link it was reached.
bool IsFileOf(const struct stat& status, FileHandle file) {
  struct stat kept;
  if (file == NoFile || ::fstat(DescriptorOf(file), &kept) != 0) return false;
  return kept.st_dev == status.st_dev && kept.st_ino == status.st_ino;
}

// Empties the open file; returns the host error of a failure.
HostError Truncate(int file) {
  for (;;) {
    if (::ftruncate(file, 0) == 0) return 0;
    if (errno != EINTR) return LastHostError();
  }
}

// Standard input is taken for writing and standard output and error for reading, so that
// the program's own reads and writes on a closed stream fail with EBADF, the invalid
// handle a closed stream is, while no file the program opens can take its number.
void TakeClosedStandardStreams() {
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, and every lower one is taken: the placeholder
    // gets the closed stream's own.
    (void)::open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  }
}

}  // namespace

PosixPlatform::PosixPlatform() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  TakeClosedStandardStreams();
}

OpenResult PosixPlatform::OpenForReading(std::string_view name) {
  HostOpen opened = OpenPath(name, O_RDONLY);
  if (opened.error_number != 0) {
    return FailedOpen(opened.error_number, IoDirection::Reading, DosErrorFromErrno);
  }
  // open() grants a folder for reading; the list cannot be one.
  struct stat status;
  HostError refused = ::fstat(opened.file, &status) != 0 ? LastHostError() : 0;
  if (refused == 0 && S_ISDIR(status.st_mode)) refused = EISDIR;
  if (refused != 0) {
    ::close(opened.file);
    return FailedOpen(refused, IoDirection::Reading, DosErrorFromErrno);
  }
  return {HandleOf(opened.file, IoDirection::Reading), 0};
}

OpenResult PosixPlatform::CreateTruncated(std::string_view name, FileHandle keep) {
  // In a fresh folder the file is new, and a new file cannot be the one to keep: one call.
  HostOpen opened = OpenPath(name, O_WRONLY | O_CREAT | O_EXCL);
  if (opened.error_number == EEXIST) {
    // The file is there. It is opened as it is and emptied only once it is known to be
    // another file than the one to keep, so that nothing can take its place in between.
    opened = OpenPath(name, O_WRONLY);
    // A link to a file not made yet: made through it, as the shell's > does, and looked at
    // like any other, as another file may have taken the name meanwhile.
    if (opened.error_number == ENOENT) opened = OpenPath(name, O_WRONLY | O_CREAT);
    if (opened.error_number == 0) {
      struct stat status;
      HostError refused = ::fstat(opened.file, &status) != 0 ? LastHostError() : 0;
      if (refused == 0 && IsFileOf(status, keep)) {
        ::close(opened.file);
        return {.file = NoFile, .error = 0, .is_kept_file = true};
      }
      // Only a regular file holds bytes to empty; a device or a pipe is written as it is.
      if (refused == 0 && S_ISREG(status.st_mode)) refused = Truncate(opened.file);
      if (refused != 0) {
        ::close(opened.file);
        opened = {-1, refused};
      }
    }
  }
  if (opened.error_number != 0) {
    return FailedOpen(opened.error_number, IoDirection::Writing, DosErrorFromErrno);
  }
  return {HandleOf(opened.file, IoDirection::Writing), 0};
}

IoResult PosixPlatform::Read(FileHandle file, std::span<char> into) {
  for (;;) {
    ssize_t count = ::read(DescriptorOf(file), into.data(), into.size());
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR)
      return FailedIo(0, LastHostError(), IoDirection::Reading, DosErrorFromErrno);
  }
}

IoResult PosixPlatform::Write(FileHandle file, std::span<const char> bytes) {
  const int descriptor = DescriptorOf(file);
  return WriteAll(bytes, ENOSPC, DosErrorFromErrno, [descriptor](std::span<const char> rest) {
    for (;;) {
      ssize_t count = ::write(descriptor, rest.data(), rest.size());
      if (count >= 0) return HostWrite{static_cast<std::size_t>(count), 0};
      if (errno != EINTR) return HostWrite{0, LastHostError()};
    }
  });
}

ErrorCode PosixPlatform::Close(FileHandle file) {
  // On Linux the descriptor is gone even when close() was interrupted: no retry.
  if (::close(DescriptorOf(file)) != 0 && errno != EINTR) {
    return DosErrorFromErrno(LastHostError(), DirectionOf(file));
  }
  return 0;
}

bool PosixPlatform::IsTerminal(FileHandle file) { return ::isatty(DescriptorOf(file)) == 1; }

bool PosixPlatform::ReadMayWait(FileHandle file) {
  struct stat status;
  return ::fstat(DescriptorOf(file), &status) != 0 || !S_ISREG(status.st_mode);
}

const FileNameRules& PosixPlatform::NameRules() const { return PosixFileNameRules; }

std::int64_t PosixPlatform::MonotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

FailureWords PosixPlatform::DescribeFailure(HostError host_error) const {
  return PosixFailureWords(host_error);
}

bool PosixPlatform::IsBrokenPipe(HostError host_error) const {
  return IsPosixBrokenPipe(host_error);
}

void PosixPlatform::EndProcess(int status) { std::_Exit(status); }

}  // namespace asc2grp
