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
#include "platform/posix_error.h"

namespace asc2grp {
namespace {

FileHandle HandleOf(int descriptor, IoDirection direction) {
  return FileHandle{static_cast<std::intptr_t>(descriptor) << 1 |
                    (direction == IoDirection::Writing ? 1 : 0)};
}

int DescriptorOf(FileHandle file) {
  auto value = static_cast<std::intptr_t>(file);
  // The standard streams' handles are -1, -2 and -3 for descriptors 0, 1 and 2; no file is
  // no descriptor, on which every call fails with EBADF.
  if (file == NoFile) return -1;
  return static_cast<int>(value < 0 ? -value - 1 : value >> 1);
}

IoDirection DirectionOf(FileHandle file) {
  if (file == StandardInput) return IoDirection::Reading;
  if (file == StandardOutput || file == StandardError) return IoDirection::Writing;
  return (static_cast<std::intptr_t>(file) & 1) != 0 ? IoDirection::Writing : IoDirection::Reading;
}

// Room for any name the program builds or is given; a longer one cannot be a path.
using PathBuffer = std::array<char, 4096>;

// Copies `name` with its terminating NUL. Returns the host error that a name which
// cannot reach the file system gets: ENOENT for an embedded NUL, ENAMETOOLONG.
int ToPath(std::string_view name, PathBuffer& path) {
  if (name.find('\0') != std::string_view::npos) return ENOENT;
  if (name.size() >= path.size()) return ENAMETOOLONG;
  std::copy(name.begin(), name.end(), path.begin());
  path[name.size()] = '\0';
  return 0;
}

struct HostOpen {
  int file = -1;
  int error_number = 0;
};

HostOpen OpenPath(std::string_view name, int flags) {
  PathBuffer path;
  if (int refused = ToPath(name, path); refused != 0) return {-1, refused};
  for (;;) {
    int file = ::open(path.data(), flags | O_CLOEXEC, 0666);
    if (file >= 0) return {file, 0};
    if (errno != EINTR) return {-1, errno};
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
int Truncate(int file) {
  for (;;) {
    if (::ftruncate(file, 0) == 0) return 0;
    if (errno != EINTR) return errno;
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

ErrorCode PosixPlatform::Failed(int error_number, IoDirection direction) {
  last_failure_ = error_number;
  return DosErrorFromErrno(error_number, direction);
}

OpenResult PosixPlatform::OpenForReading(std::string_view name) {
  HostOpen opened = OpenPath(name, O_RDONLY);
  if (opened.error_number != 0) {
    return {NoFile, Failed(opened.error_number, IoDirection::Reading)};
  }
  // open() grants a folder for reading; the list cannot be one.
  struct stat status;
  int refused = ::fstat(opened.file, &status) != 0 ? errno : 0;
  if (refused == 0 && S_ISDIR(status.st_mode)) refused = EISDIR;
  if (refused != 0) {
    ::close(opened.file);
    return {NoFile, Failed(refused, IoDirection::Reading)};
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
    if (opened.error_number == ENOENT) {
      // A link to a file not made yet: written through, as the shell's > does.
      opened = OpenPath(name, O_WRONLY | O_CREAT | O_TRUNC);
    } else if (opened.error_number == 0) {
      struct stat status;
      int refused = ::fstat(opened.file, &status) != 0 ? errno : 0;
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
    return {NoFile, Failed(opened.error_number, IoDirection::Writing)};
  }
  return {HandleOf(opened.file, IoDirection::Writing), 0};
}

IoResult PosixPlatform::Read(FileHandle file, std::span<char> into) {
  for (;;) {
    ssize_t count = ::read(DescriptorOf(file), into.data(), into.size());
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR) return {0, Failed(errno, IoDirection::Reading)};
  }
}

IoResult PosixPlatform::Write(FileHandle file, std::span<const char> bytes) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    ssize_t count = ::write(DescriptorOf(file), bytes.data() + stored, bytes.size() - stored);
    if (count < 0) {
      if (errno == EINTR) continue;
      return {stored, Failed(errno, IoDirection::Writing)};
    }
    // A device that takes nothing and says nothing is full.
    if (count == 0) return {stored, Failed(ENOSPC, IoDirection::Writing)};
    stored += static_cast<std::size_t>(count);
  }
  return {stored, 0};
}

ErrorCode PosixPlatform::Close(FileHandle file) {
  // On Linux the descriptor is gone even when close() was interrupted: no retry.
  if (::close(DescriptorOf(file)) != 0 && errno != EINTR) return Failed(errno, DirectionOf(file));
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

std::string_view PosixPlatform::LastFailureReason() const { return std::strerror(last_failure_); }

bool PosixPlatform::LastFailureIsBrokenPipe() const { return last_failure_ == EPIPE; }

void PosixPlatform::EndProcess(int status) { std::_Exit(status); }

}  // namespace asc2grp
