#include "platform/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <span>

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

// A typed list as the reader takes it: a line ends at a CR, the list at a Ctrl-Z. A
// terminal's Enter gives LF.
constexpr char CarriageReturnOfList = '\r';
constexpr char LineFeedOfEnter = '\n';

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
    // No file the program opens becomes its controlling terminal.
    int file = ::open(path.data(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (file >= 0) return {file, 0};
    if (errno != EINTR) return {-1, LastHostError()};
  }
}

FileIdentity IdentityOf(const struct stat& status) {
  return {.known = true,
          .volume = static_cast<std::uint64_t>(status.st_dev),
          .number_high = 0,
          .number = static_cast<std::uint64_t>(status.st_ino)};
}

// The identity of the file open on `file`; unknown when there is none.
FileIdentity IdentityOfHandle(FileHandle file) {
  struct stat status;
  if (file == NoFile || ::fstat(DescriptorOf(file), &status) != 0) return {};
  return IdentityOf(status);
}

// True when the descriptor `file`, whose status is `status`, is open on what standard input
// is: the very file, pipe or socket, or the same terminal, by whatever name it was reached.
bool IsStandardInputDescriptor(int file, const struct stat& status) {
  struct stat input;
  if (::fstat(STDIN_FILENO, &input) != 0) return false;
  if (status.st_dev == input.st_dev && status.st_ino == input.st_ino) return true;
  // A terminal has more names than its node: another node of the same device, and
  // /dev/tty, a device of its own that stands for the controlling terminal.
  if (!S_ISCHR(status.st_mode) || !S_ISCHR(input.st_mode) || ::isatty(file) != 1 ||
      ::isatty(STDIN_FILENO) != 1) {
    return false;
  }
  if (status.st_rdev == input.st_rdev) return true;
  // Only the controlling terminal tells the session it belongs to, and a process has one;
  // the same session asked of both, so that no other terminal's side passes for it.
  const pid_t session = ::tcgetsid(STDIN_FILENO);
  return session != -1 && ::tcgetsid(file) == session;
}

// A socket has no open by name. The one standard input is, reached by a name that leads
// to it (/dev/stdin, /dev/fd/0), is opened as a second descriptor of standard input;
// any other keeps the open's failure (ENXIO).
HostOpen OpenStandardInputSocket(std::string_view name) {
  PathBuffer path;
  struct stat named;
  struct stat input;
  if (ToPath(name, path) != 0 || ::stat(path.data(), &named) != 0 || !S_ISSOCK(named.st_mode) ||
      ::fstat(STDIN_FILENO, &input) != 0 || named.st_dev != input.st_dev ||
      named.st_ino != input.st_ino) {
    return {-1, ENXIO};
  }
  int file = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  return file >= 0 ? HostOpen{file, 0} : HostOpen{-1, LastHostError()};
}

// A FIFO opened without waiting may have no writer yet, and a read would take that for its
// end. Waits, as an open that waits would, until a writer has written or has come and
// gone (Linux's poll tells a FIFO that has had no writer since the open from one that
// has): a read then gets the writer's bytes, or the end it left.
HostError WaitForWriter(int file) {
  pollfd waiting{.fd = file, .events = POLLIN, .revents = 0};
  while (::poll(&waiting, 1, -1) < 0) {
    if (errno != EINTR) return LastHostError();
  }
  return 0;
}

// The list is read as a file is, each read waiting for its bytes.
HostError ClearNonBlocking(int file) {
  int flags = ::fcntl(file, F_GETFL);
  if (flags == -1 || ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == -1) return LastHostError();
  return 0;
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

// The terminal's own settings while a list is typed at it, and the settings the list is
// typed with. A signal that ends or stops the process must put the own ones back, and
// one that continues it the typing ones, and a signal's handler reaches nothing but what
// the file holds.
termios own_terminal_settings;
termios typing_settings;
// The typing settings are in force.
volatile std::sig_atomic_t terminal_changed = 0;
// The list is typed: a process that goes on types it with the typing settings again.
volatile std::sig_atomic_t list_being_typed = 0;

// The signals that end a process unless it handles them: a hang-up, Ctrl-C, Ctrl-\, a
// request to end, the timers and the user's own, the limits, and a program fault (the
// handler returns to the faulting instruction, which then ends the process as it would
// have).
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGALRM, SIGUSR1,
                                 SIGUSR2, SIGXCPU, SIGPROF, SIGVTALRM, SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL,  SIGABRT, SIGTRAP,   SIGSYS};

// The signals that stop a process unless it handles them: a request to stop (kill -TSTP;
// Ctrl-Z is the list's own while it is typed) and a read or a change of the terminal from
// the background.
constexpr int StoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Puts the terminal's own settings back where the typing settings are in force.
void PutOwnSettingsBack() {
  if (terminal_changed == 0) return;
  // A terminal that has hung up refuses; there is nothing left to restore then.
  while (::tcsetattr(STDIN_FILENO, TCSANOW, &own_terminal_settings) != 0 && errno == EINTR) {
  }
  terminal_changed = 0;
}

// The list is no longer typed: the terminal's own settings come back, for good.
void RestoreTerminal() {
  list_being_typed = 0;
  PutOwnSettingsBack();
}

// Only the process group in front of the terminal has a say over its settings: one in the
// background that tried would be stopped, and the shell in front would lose its own.
bool InFrontOfTheTerminal() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

// Sets the typing settings again while the list is typed. A process that goes on in the
// background is set again when it comes to the front, which continues it once more.
void TypeTheListAgain() {
  if (list_being_typed == 0 || !InFrontOfTheTerminal()) return;
  terminal_changed = 1;
  while (::tcsetattr(STDIN_FILENO, TCSANOW, &typing_settings) != 0 && errno == EINTR) {
  }
}

// Puts the terminal back, then lets the signal end the process as it would have: the
// handler is gone once it runs, and the signal raised again waits until it returns.
extern "C" void RestoreTerminalAndEnd(int signal_number) {
  RestoreTerminal();
  ::raise(signal_number);
}

// Puts the terminal's own settings back, so that the shell and whatever runs while the
// process is stopped meet them, then stops the process as the signal would have. When it
// goes on, the handler is in place for the next stop.
extern "C" void RestoreTerminalAndStop(int signal_number) {
  const int saved_errno = errno;
  if (InFrontOfTheTerminal()) PutOwnSettingsBack();
  struct sigaction stopping {};
  struct sigaction handling {};
  stopping.sa_handler = SIG_DFL;
  sigemptyset(&stopping.sa_mask);
  sigset_t only_this;
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  ::sigaction(signal_number, &stopping, &handling);
  ::sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
  ::raise(signal_number);
  // Going on: SIGCONT has set the typing settings again. In a process group that no shell
  // looks after the signal stops nothing, and the list goes on being typed as before.
  ::sigprocmask(SIG_BLOCK, &only_this, nullptr);
  ::sigaction(signal_number, &handling, nullptr);
  TypeTheListAgain();
  errno = saved_errno;
}

extern "C" void TypeTheListOnContinuing(int) {
  const int saved_errno = errno;
  TypeTheListAgain();
  errno = saved_errno;
}

// The signals by which a person or the system means to end the program: a hang-up, Ctrl-C,
// a request to end. The run's transcript and its word on a file it leaves incomplete are
// written before they end it.
constexpr int EndingRequests[] = {SIGHUP, SIGINT, SIGTERM};

// What the process writes when one of EndingRequests ends it; nothing until the program
// says. Set before the handler that reads it is installed, never after.
EndingOutput ending_output;

// Writes `length` bytes of `bytes` to `descriptor` with write() alone, as a handler may;
// whatever fails, the process is ending and nothing is left to tell.
void WriteFromHandler(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t count = ::write(descriptor, bytes, length);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes += count;
    length -= static_cast<std::size_t>(count);
  }
}

// Puts the terminal back, writes what the console has stored whole and the line the
// program left for this, then lets the signal end the process as it would have. A second
// request while the bytes are written ends it at once: a write may wait for a reader that
// never comes.
extern "C" void WriteOutAndEnd(int signal_number) {
  struct sigaction ending {};
  ending.sa_handler = SIG_DFL;
  sigemptyset(&ending.sa_mask);
  sigset_t requests;
  sigemptyset(&requests);
  for (int request : EndingRequests) {
    struct sigaction present {};
    // One that whoever started the program ignores (nohup) stays ignored.
    if (::sigaction(request, nullptr, &present) == 0 && present.sa_handler == WriteOutAndEnd) {
      ::sigaction(request, &ending, nullptr);
    }
    sigaddset(&requests, request);
  }
  // Another Ctrl-C or request to end, as a person insists, ends the process at once, a
  // write that hangs on a stalled pipe among them. A hang-up waits for the writes: a
  // closed terminal sends one and its shell sends it again, which would otherwise end the
  // process before the transcript reaches its log (a write to the hung-up terminal itself
  // fails at once).
  sigset_t hang_up;
  sigemptyset(&hang_up);
  sigaddset(&hang_up, SIGHUP);
  sigdelset(&requests, SIGHUP);
  ::sigprocmask(SIG_UNBLOCK, &requests, nullptr);
  RestoreTerminal();
  if (ending_output.output != nullptr) {
    WriteFromHandler(STDOUT_FILENO, ending_output.output,
                     ending_output.output_length->load(std::memory_order_acquire));
  }
  if (ending_output.last_line != nullptr) {
    const StoredLine* line = ending_output.last_line->load(std::memory_order_acquire);
    if (line != nullptr) {
      const std::string_view lead = ending_output.line_lead;
      WriteFromHandler(STDERR_FILENO, lead.data(), lead.size());
      WriteFromHandler(STDERR_FILENO, line->bytes.data(), line->length);
    }
  }
  ::raise(signal_number);
  ::sigprocmask(SIG_UNBLOCK, &hang_up, nullptr);
}

// Hands `signal_number` to `handler`, unless whoever started the program ignores it
// (nohup), in which case it stays ignored. `masked` wait while the handler runs.
void Handle(int signal_number, void (*handler)(int), int flags, std::span<const int> masked = {}) {
  struct sigaction present {};
  if (::sigaction(signal_number, nullptr, &present) != 0 || present.sa_handler == SIG_IGN) return;
  struct sigaction handling {};
  handling.sa_handler = handler;
  handling.sa_flags = flags;
  sigemptyset(&handling.sa_mask);
  for (int other : masked) sigaddset(&handling.sa_mask, other);
  ::sigaction(signal_number, &handling, nullptr);
}

// Each of EndingRequests writes out and ends; another one that comes meanwhile waits, so
// that no two handlers write the same bytes.
void HandleEndingRequests() {
  for (int signal_number : EndingRequests) {
    Handle(signal_number, WriteOutAndEnd, 0, EndingRequests);
  }
}

bool IsEndingRequest(int signal_number) {
  return std::find(std::begin(EndingRequests), std::end(EndingRequests), signal_number) !=
         std::end(EndingRequests);
}

// While the list is typed, every signal that ends or stops the process puts the
// terminal's own settings back first, and going on sets the typing settings again.
void HandleSignalsWhileTheListIsTyped() {
  HandleEndingRequests();
  for (int signal_number : EndingSignals) {
    if (IsEndingRequest(signal_number)) continue;
    Handle(signal_number, RestoreTerminalAndEnd, static_cast<int>(SA_RESETHAND));
  }
  for (int signal_number : StoppingSignals) {
    Handle(signal_number, RestoreTerminalAndStop, SA_RESTART);
  }
  Handle(SIGCONT, TypeTheListOnContinuing, SA_RESTART);
}

}  // namespace

PosixPlatform::PosixPlatform() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  TakeClosedStandardStreams();
}

OpenResult PosixPlatform::OpenForReading(std::string_view name) {
  // Opened without waiting for a writer: a FIFO that is standard input may have none left,
  // and an open that waits for one would wait for ever.
  HostOpen opened = OpenPath(name, O_RDONLY | O_NONBLOCK);
  // A second descriptor of standard input shares its flags, which are not the program's to
  // change; only an open of its own has a non-blocking flag to clear.
  bool opened_by_name = true;
  if (opened.error_number == ENXIO) {
    opened = OpenStandardInputSocket(name);
    opened_by_name = false;
  }
  if (opened.error_number != 0) {
    return FailedOpen(opened.error_number, IoDirection::Reading, DosErrorFromErrno);
  }
  // open() grants a folder for reading; the list cannot be one.
  struct stat status;
  HostError refused = ::fstat(opened.file, &status) != 0 ? LastHostError() : 0;
  if (refused == 0 && S_ISDIR(status.st_mode)) refused = EISDIR;
  // Any other FIFO is read as the open that waits reads it, from its writer on.
  if (refused == 0 && S_ISFIFO(status.st_mode) && !IsStandardInputDescriptor(opened.file, status)) {
    refused = WaitForWriter(opened.file);
  }
  if (refused == 0 && opened_by_name) refused = ClearNonBlocking(opened.file);
  if (refused != 0) {
    ::close(opened.file);
    return FailedOpen(refused, IoDirection::Reading, DosErrorFromErrno);
  }
  return {HandleOf(opened.file, IoDirection::Reading), 0};
}

OpenResult PosixPlatform::CreateNewFile(std::string_view name) {
  HostOpen opened = OpenPath(name, O_WRONLY | O_CREAT | O_EXCL);
  if (opened.error_number == EEXIST) return {.name_taken = true};
  if (opened.error_number != 0) {
    return FailedOpen(opened.error_number, IoDirection::Writing, DosErrorFromErrno);
  }
  return {HandleOf(opened.file, IoDirection::Writing), 0};
}

OpenResult PosixPlatform::OpenExistingForWriting(std::string_view name) {
  HostOpen opened = OpenPath(name, O_WRONLY);
  if (opened.error_number == ENOENT) opened = OpenPath(name, O_WRONLY | O_CREAT);
  if (opened.error_number != 0) {
    return FailedOpen(opened.error_number, IoDirection::Writing, DosErrorFromErrno);
  }
  return {HandleOf(opened.file, IoDirection::Writing), 0};
}

bool PosixPlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  return IsSameFile(IdentityOfHandle(a), IdentityOfHandle(b));
}

FileIdentity PosixPlatform::IdentityOfOpen(FileHandle file) { return IdentityOfHandle(file); }

FileIdentity PosixPlatform::IdentityOfName(std::string_view name) {
  PathBuffer path;
  struct stat status;
  if (ToPath(name, path) != 0 || ::stat(path.data(), &status) != 0) return {};
  return IdentityOf(status);
}

IoResult PosixPlatform::EmptyFile(FileHandle file) {
  for (;;) {
    if (::ftruncate(DescriptorOf(file), 0) == 0) return {};
    // Only a regular file holds bytes to empty; on a device or a pipe, which are written as
    // they are, the call says EINVAL, so that no look at the file is needed first.
    if (errno == EINVAL) return {};
    if (errno != EINTR)
      return FailedIo(0, LastHostError(), IoDirection::Writing, DosErrorFromErrno);
  }
}

bool PosixPlatform::IsStandardInput(FileHandle file) {
  struct stat status;
  return file != NoFile && ::fstat(DescriptorOf(file), &status) == 0 &&
         IsStandardInputDescriptor(DescriptorOf(file), status);
}

bool PosixPlatform::FileExists(std::string_view name) {
  PathBuffer path;
  return ToPath(name, path) == 0 && ::access(path.data(), F_OK) == 0;
}

IoResult PosixPlatform::Read(FileHandle file, std::span<char> into) {
  for (;;) {
    ssize_t count = ::read(DescriptorOf(file), into.data(), into.size());
    if (count >= 0) {
      if (typed_list_ && file == StandardInput) {
        std::replace(into.begin(), into.begin() + count, LineFeedOfEnter, CarriageReturnOfList);
      }
      return {static_cast<std::size_t>(count), 0};
    }
    if (errno != EINTR) {
      return FailedIo(0, LastHostError(), IoDirection::Reading, DosErrorFromErrno);
    }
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

void PosixPlatform::StartTypedList() {
  termios typing;
  if (typed_list_ || ::tcgetattr(STDIN_FILENO, &typing) != 0) return;  // no terminal
  own_terminal_settings = typing;
  // Enter gives LF, whatever the terminal's settings, and Read makes it the CR that ends a
  // line of a DOS list. The terminal's line end is LF, so Enter echoes as a line end and
  // each typed line stays on the screen.
  typing.c_iflag |= ICRNL;
  typing.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  // Ctrl-Z is the list's end mark, not a request to suspend: a character typed like any
  // other, so that the line it ends stays on the screen with its Enter, as on the DOS
  // console. Ctrl-D keeps its meaning, the end of the input.
  typing.c_cc[VSUSP] = _POSIX_VDISABLE;
#if defined(VDSUSP)
  typing.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  typing_settings = typing;
  HandleSignalsWhileTheListIsTyped();
  terminal_changed = 1;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &typing) != 0) {
    terminal_changed = 0;
    return;
  }
  list_being_typed = 1;
  typed_list_ = true;
}

// A terminal is handed the bytes themselves.
void PosixPlatform::SetOutputEncoding(TextEncoding) {}

// Names are bytes.
std::string_view PosixPlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  return name.substr(0, room.size());
}

bool PosixPlatform::ReadMayWait(FileHandle file) {
  struct stat status;
  return ::fstat(DescriptorOf(file), &status) != 0 || !S_ISREG(status.st_mode);
}

std::string_view PosixPlatform::LineEnd() const { return "\n"; }

TextEncoding PosixPlatform::ShownEncoding() const { return TextEncoding::Utf8; }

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

void PosixPlatform::WriteOnEndingSignal(const EndingOutput& ending) {
  ending_output = ending;
  HandleEndingRequests();
}

void PosixPlatform::EndProcess(int status) {
  RestoreTerminal();
  std::_Exit(status);
}

}  // namespace asc2grp
