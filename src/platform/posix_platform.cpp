#include "platform/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/dos_error.h"

namespace asc2grp {
namespace {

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

OpenResult OpenPath(std::string_view name, int flags, IoDirection direction) {
  PathBuffer path;
  if (int refused = ToPath(name, path); refused != 0) {
    return {-1, DosErrorFromErrno(refused, direction)};
  }
  for (;;) {
    int file = ::open(path.data(), flags | O_CLOEXEC, 0666);
    if (file >= 0) return {file, 0};
    if (errno != EINTR) return {-1, DosErrorFromErrno(errno, direction)};
  }
}

}  // namespace

PosixPlatform::PosixPlatform() { std::signal(SIGXFSZ, SIG_IGN); }

OpenResult PosixPlatform::OpenForReading(std::string_view name) {
  OpenResult opened = OpenPath(name, O_RDONLY, IoDirection::Reading);
  if (opened.error != 0) return opened;
  // open() grants a folder for reading; the list cannot be one.
  struct stat status;
  if (::fstat(opened.file, &status) != 0) {
    int error_number = errno;
    ::close(opened.file);
    return {-1, DosErrorFromErrno(error_number, IoDirection::Reading)};
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(opened.file);
    return {-1, DosErrorFromErrno(EISDIR, IoDirection::Reading)};
  }
  return opened;
}

OpenResult PosixPlatform::CreateTruncated(std::string_view name) {
  return OpenPath(name, O_WRONLY | O_CREAT | O_TRUNC, IoDirection::Writing);
}

IoResult PosixPlatform::Read(FileHandle file, std::span<char> into) {
  for (;;) {
    ssize_t count = ::read(file, into.data(), into.size());
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR) return {0, DosErrorFromErrno(errno, IoDirection::Reading)};
  }
}

IoResult PosixPlatform::Write(FileHandle file, std::span<const char> bytes) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    ssize_t count = ::write(file, bytes.data() + stored, bytes.size() - stored);
    if (count < 0) {
      if (errno == EINTR) continue;
      return {stored, DosErrorFromErrno(errno, IoDirection::Writing)};
    }
    if (count == 0) return {stored, DiskFull};
    stored += static_cast<std::size_t>(count);
  }
  return {stored, 0};
}

ErrorCode PosixPlatform::Close(FileHandle file) {
  // On Linux the descriptor is gone even when close() was interrupted: no retry.
  if (::close(file) != 0 && errno != EINTR) {
    return DosErrorFromErrno(errno, IoDirection::Writing);
  }
  return 0;
}

bool PosixPlatform::IsTerminal(FileHandle file) { return ::isatty(file) == 1; }

void PosixPlatform::EndProcess(int status) { std::_Exit(status); }

}  // namespace asc2grp
