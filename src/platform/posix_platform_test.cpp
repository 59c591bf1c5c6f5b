/*
 * Runs PosixPlatform against the real system, with files in a temporary folder, devices, pipes,
 * sockets and pseudo-terminals, and checks the DOS codes, host errors, file identities and bytes
 * that come out. Simple cases call the fixture's platform in the test process itself. Cases that
 * close or replace a standard stream, or that end by a signal, run in a forked child which builds
 * a PosixPlatform of its own. Such a child leaves by _Exit or by the signal, so neither the test
 * framework nor TearDown goes on in it, and the parent judges it by its wait status and by what it
 * wrote.
 */
#include "platform/posix_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/fault_platform.h"
#include "platform/posix_error.h"

namespace asc2grp {
namespace {

// A fresh fixture is built for each test, so no test sees files another one made. The folder
// starts with list.txt, holding the three bytes "abc", and an empty folder sub; the sizes of 3
// expected further down rest on that content.
class PosixPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in this very buffer, so pattern holds the real folder name only
    // after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "posix-platform-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "list.txt") << "abc";
    std::filesystem::create_directory(folder_ / "sub");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(std::string_view name) const { return folder_ / name; }

  std::filesystem::path folder_;
  // Its constructor makes the test process ignore SIGPIPE and SIGXFSZ, and forked children inherit
  // that.
  PosixPlatform platform_;
};

TEST_F(PosixPlatformTest, OpeningForReadingReportsDosCodes) {
  struct Case {
    std::string name;
    ErrorCode error;
  };
  // A missing folder gives ENOENT just as a missing file does, hence 2 for both, while list.txt/x
  // gives ENOTDIR, hence 3. The folder sub is opened by open() and refused only after fstat, as
  // EISDIR, hence 5. The last three names never reach the system: ToPath turns the embedded NUL
  // into ENOENT and a name of 4096 bytes or more into ENAMETOOLONG.
  for (const Case& c : {Case{PathOf("list.txt"), 0},
                        {PathOf("missing.txt"), 2},
                        {PathOf("missing/list.txt"), 2},
                        {PathOf("list.txt/x"), 3},
                        {PathOf("sub"), 5},
                        {PathOf("list.txt") + std::string(1, '\0'), 2},
                        // Too long for a path with its NUL, by one byte and by many.
                        {std::string(4096, 'a'), 3},
                        {std::string(5000, 'a'), 3}}) {
    OpenResult opened = platform_.OpenForReading(c.name);
    EXPECT_EQ(opened.error, c.error) << c.name;
    if (opened.error == 0) {
      EXPECT_EQ(platform_.Close(opened.file), 0);
    }
  }
}

// The fault injector wraps the real host as it wraps the in-memory one: what a short write
// lets through reaches the disk, and a fault is the host's own error, mapped as the host
// maps it.
TEST_F(PosixPlatformTest, TakesFaultsInjectedAsItsOwn) {
  FaultPlatform faults(platform_, DosErrorFromErrno, ENOSPC);
  const std::string name = PathOf("AB0.GRP");
  // The second write to this name lets 3 bytes through: "ab" is stored whole, then "cde" of
  // "cdefg", which leaves "abcde" on the disk.
  faults.ShortWriteOn(name, 2, 3);
  OpenResult created = faults.CreateNewFile(name);
  ASSERT_EQ(created.error, 0);
  EXPECT_EQ(faults.Write(created.file, std::string_view("ab")).error, 0);
  IoResult cut = faults.Write(created.file, std::string_view("cdefg"));
  EXPECT_EQ(cut.count, 3u);
  EXPECT_EQ(cut.error, 101);
  EXPECT_EQ(cut.host_error, static_cast<HostError>(ENOSPC));
  EXPECT_EQ(faults.Close(created.file), 0);
  std::ifstream written(name);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "abcde");
  // The write that was cut counts as one call, so the total is two.
  EXPECT_EQ(faults.CallsOn(FakeOperation::Write, name), 2u);

  // Only the first open of the name fails. The file is there and readable, so the 5 comes from the
  // injected EACCES, and the second open reaches the real file.
  faults.FailOn(FakeOperation::Open, PathOf("list.txt"), 1, EACCES);
  OpenResult refused = faults.OpenForReading(PathOf("list.txt"));
  EXPECT_EQ(refused.error, 5);
  EXPECT_EQ(refused.host_error, static_cast<HostError>(EACCES));
  OpenResult opened = faults.OpenForReading(PathOf("list.txt"));
  ASSERT_EQ(opened.error, 0);
  EXPECT_EQ(faults.Close(opened.file), 0);
}

// A taken name is an answer and not an error: O_EXCL makes open() fail with EEXIST, which
// CreateNewFile returns as name_taken with error 0 and no file. A folder's name counts as taken
// too.
TEST_F(PosixPlatformTest, CreatingANewFileLeavesATakenNameAlone) {
  OpenResult created = platform_.CreateNewFile(PathOf("new.txt"));
  ASSERT_EQ(created.error, 0);
  EXPECT_FALSE(created.name_taken);
  IoResult written = platform_.Write(created.file, std::string_view("xy"));
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.count, 2u);
  EXPECT_EQ(platform_.Close(created.file), 0);
  // Nothing has been opened since the first close, so the descriptor number is still free and
  // close() fails with EBADF, which maps to 6.
  EXPECT_EQ(platform_.Close(created.file), 6) << "closed twice";

  for (std::string_view taken : {"new.txt", "list.txt", "sub"}) {
    OpenResult again = platform_.CreateNewFile(PathOf(taken));
    EXPECT_TRUE(again.name_taken) << taken;
    EXPECT_EQ(again.error, 0) << taken;
    EXPECT_EQ(again.file, NoFile) << taken;
  }
  // The sizes show that the refused creations neither emptied nor replaced what was there.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "new.txt"), 2u);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "list.txt"), 3u);
}

TEST_F(PosixPlatformTest, AnExistingFileIsOpenedAsItIsAndEmptiedOnlyWhenAsked) {
  OpenResult opened = platform_.OpenExistingForWriting(PathOf("list.txt"));
  ASSERT_EQ(opened.error, 0);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "list.txt"), 3u) << "opened as it is";
  // The open carries no O_TRUNC, so the old bytes last until this call. Nothing has been written
  // through the descriptor yet, so its offset is still 0 and the next write starts at the
  // beginning of the file.
  EXPECT_EQ(platform_.EmptyFile(opened.file).error, 0);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "list.txt"), 0u);
  EXPECT_EQ(platform_.Write(opened.file, std::string_view("xy")).error, 0);
  EXPECT_EQ(platform_.Close(opened.file), 0);

  OpenResult reread = platform_.OpenForReading(PathOf("list.txt"));
  ASSERT_EQ(reread.error, 0);
  std::array<char, 16> into;
  IoResult read = platform_.Read(reread.file, into);
  EXPECT_EQ(std::string_view(into.data(), read.count), "xy");
  EXPECT_EQ(platform_.Read(reread.file, into).count, 0u) << "the end of the file";
  EXPECT_EQ(platform_.Close(reread.file), 0);

  // Opening a folder for writing fails with EISDIR. Only ENOENT leads to the second open with
  // O_CREAT, so this failure is reported directly.
  EXPECT_EQ(platform_.OpenExistingForWriting(PathOf("sub")).error, 5);
  // A device holds no bytes to empty: it is written as it is.
  OpenResult device = platform_.OpenExistingForWriting("/dev/null");
  ASSERT_EQ(device.error, 0);
  // ftruncate on the device fails with EINVAL, which EmptyFile takes as success.
  EXPECT_EQ(platform_.EmptyFile(device.file).error, 0);
  EXPECT_EQ(platform_.Close(device.file), 0);
}

// Identity is the device and inode number, so a hard link and a symbolic link both lead to the
// list, whatever they are called.
TEST_F(PosixPlatformTest, TellsTheSameFileHoweverItIsNamed) {
  std::filesystem::create_hard_link(folder_ / "list.txt", folder_ / "second name");
  std::filesystem::create_symlink("list.txt", folder_ / "link");
  std::filesystem::create_symlink("not yet", folder_ / "dangling");
  std::ofstream(folder_ / "other.txt") << "other";
  OpenResult list = platform_.OpenForReading(PathOf("list.txt"));
  ASSERT_EQ(list.error, 0);
  const FileIdentity list_identity = platform_.IdentityOfOpen(list.file);
  ASSERT_TRUE(list_identity.known);
  struct Case {
    std::string_view name;
    bool is_list;
  };
  for (Case c : {Case{"list.txt", true},
                 {"second name", true},
                 {"link", true},
                 {"other.txt", false},
                 {"dangling", false}}) {
    // For the dangling link the first open gives ENOENT and the second, with O_CREAT but without
    // O_EXCL, follows the link and makes its target. This must come before IdentityOfName below,
    // which needs a target to find.
    OpenResult opened = platform_.OpenExistingForWriting(PathOf(c.name));
    ASSERT_EQ(opened.error, 0) << c.name;
    EXPECT_EQ(platform_.IsSameOpenFile(opened.file, list.file), c.is_list) << c.name;
    EXPECT_EQ(IsSameFile(platform_.IdentityOfOpen(opened.file), list_identity), c.is_list)
        << c.name;
    EXPECT_EQ(IsSameFile(platform_.IdentityOfName(PathOf(c.name)), list_identity), c.is_list)
        << c.name;
    EXPECT_EQ(platform_.Close(opened.file), 0) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "not yet")) << "made through the link";
  EXPECT_EQ(std::filesystem::file_size(folder_ / "list.txt"), 3u) << "the list is untouched";
  // Without an open file the identity is unknown, and an unknown identity must not match a known
  // one.
  EXPECT_FALSE(platform_.IsSameOpenFile(NoFile, list.file));
  EXPECT_FALSE(platform_.IdentityOfName(PathOf("missing.txt")).known);
  EXPECT_EQ(platform_.Close(list.file), 0);
}

TEST_F(PosixPlatformTest, AFullDeviceIsADiskFullWrite) {
  // Each write to /dev/full fails with ENOSPC, so a full disk can be tested without filling one.
  OpenResult full = platform_.OpenExistingForWriting("/dev/full");
  ASSERT_EQ(full.error, 0);
  IoResult written = platform_.Write(full.file, std::string_view("x"));
  EXPECT_EQ(written.error, 101);
  EXPECT_EQ(written.count, 0u);
  EXPECT_EQ(platform_.Close(full.file), 0);
}

TEST_F(PosixPlatformTest, AClosedStandardStreamIsNeverAFilesNumber) {
  const std::string group_file = PathOf("AB0.GRP");
  // In a child, so that the test's own streams stay open.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(STDIN_FILENO);
    ::close(STDERR_FILENO);
    // Built after the streams are closed, because it is the constructor that puts placeholders on
    // 0 and 2. The fixture's platform was built while they were still open and has none.
    PosixPlatform platform;
    // open() gives out the lowest free number. With the placeholders in place that is above 2;
    // without them the group file would become descriptor 0.
    OpenResult created = platform.CreateNewFile(group_file);
    // Whatever is written to descriptor 2 must not reach the group file.
    (void)!::write(STDERR_FILENO, "Runtime error", 13);
    // The placeholder on 0 is open for writing only and the one on 2 for reading only, so a read
    // of the first and a write to the second both fail with EBADF, code 6.
    std::array<char, 1> byte;
    bool fine = created.error == 0 && platform.Close(created.file) == 0 &&
                platform.Read(StandardInput, byte).error == 6 &&
                platform.Write(StandardError, std::string_view("x")).error == 6;
    // An expectation that failed in the child would not reach the parent's results, so the verdict
    // travels as the exit status.
    std::_Exit(fine ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "a closed stream did not fail with 6, or the group file could not be made";
  EXPECT_EQ(std::filesystem::file_size(group_file), 0u) << "the group file took fd 2";
}

// A terminal of its own: the slave side of a new pseudo-terminal, open; -1 where the
// system has none to give.
int OpenNewTerminal(std::string& name, int open_flags) {
  // The master side is left open until the process ends, since closing it would hang up the slave
  // side handed back.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  // ptsname may reuse its buffer on the next call, so the name is copied at once.
  name = ::ptsname(master);
  // With open_flags 0, a session leader that has no controlling terminal gets this one; O_NOCTTY
  // prevents that.
  return ::open(name.c_str(), O_RDWR | open_flags);
}

// Makes `file` standard input in place of the test's own.
bool MakeStandardInput(int file) { return file >= 0 && ::dup2(file, STDIN_FILENO) == 0; }

// Opens `name` as the list is opened, and says whether what opened is standard input; -1
// when it did not open.
int OpensAsStandardInput(PosixPlatform& platform, const std::string& name) {
  OpenResult opened = platform.OpenForReading(name);
  if (opened.error != 0) return -1;
  const bool is_standard_input = platform.IsStandardInput(opened.file);
  (void)platform.Close(opened.file);
  return is_standard_input ? 1 : 0;
}

// Each kind of standard input, reached by a name that leads to it and by one that leads
// elsewhere. Each case runs in a child with the standard input it makes, which must open
// at once: a FIFO whose writer has gone has none to wait for.
TEST_F(PosixPlatformTest, KnowsStandardInputByEachOfItsNames) {
  struct Case {
    std::string_view what;
    bool (*holds)(PosixPlatform& platform, const std::string& folder);
  };
  const Case cases[] = {
      {"a pipe, as /dev/stdin",
       [](PosixPlatform& platform, const std::string& folder) {
         // The write end stays open and nothing is written. OpenForReading must therefore
         // recognise standard input and skip WaitForWriter, whose poll would otherwise wait until
         // the alarm ends the child.
         int ends[2];
         return ::pipe(ends) == 0 && MakeStandardInput(ends[0]) &&
                OpensAsStandardInput(platform, "/dev/stdin") == 1 &&
                OpensAsStandardInput(platform, folder + "/list.txt") == 0;
       }},
      {"a FIFO whose writer has gone, by its name",
       [](PosixPlatform& platform, const std::string& folder) {
         const std::string fifo = folder + "/list.fifo";
         if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
         // The reader comes first and does not wait. The writer's open then finds a reader and
         // returns at once; in the opposite order it would block for ever.
         int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
         int writer = ::open(fifo.c_str(), O_WRONLY);
         return MakeStandardInput(reader) && ::close(writer) == 0 &&
                OpensAsStandardInput(platform, fifo) == 1;
       }},
      {"a socket, as /dev/fd/0, its flags kept; a socket of the folder is no file to read",
       [](PosixPlatform& platform, const std::string& folder) {
         // A socket cannot be opened by name, so /dev/fd/0 fails with ENXIO and the platform
         // duplicates descriptor 0. The duplicate shares its status flags with the original, so
         // clearing O_NONBLOCK on it would also clear it on standard input; the F_GETFL check
         // below catches that.
         int ends[2];
         if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 || !MakeStandardInput(ends[0]) ||
             ::fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK) != 0) {
           return false;
         }
         // Bound in the folder by a short name: a socket's path has little room.
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::string_view bound = "socket";
         std::copy(bound.begin(), bound.end(), address.sun_path);
         // bind() makes a socket node in the folder. Its inode is not that of standard input, so
         // opening it keeps ENXIO, which maps to 152.
         int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
         return OpensAsStandardInput(platform, "/dev/fd/0") == 1 &&
                (::fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK) != 0 &&
                ::chdir(folder.c_str()) == 0 &&
                ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                platform.OpenForReading("socket").error == 152;
       }},
      {"the controlling terminal, as /dev/tty and by its own name; another terminal is not",
       [](PosixPlatform& platform, const std::string&) {
         // A session of its own, whose first terminal opened becomes its controlling one.
         std::string own, other;
         // setsid works because a forked child leads no process group. /dev/tty is a different
         // device from the terminal's own node, so it is recognised only by the session both
         // report, whereas the other terminal belongs to no session of this process and is turned
         // down.
         if (::setsid() < 0 || !MakeStandardInput(OpenNewTerminal(own, 0))) return false;
         return OpenNewTerminal(other, O_NOCTTY) >= 0 &&
                OpensAsStandardInput(platform, "/dev/tty") == 1 &&
                OpensAsStandardInput(platform, own) == 1 &&
                OpensAsStandardInput(platform, other) == 0;
       }},
  };
  for (const Case& c : cases) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // An open that waits ends the child, which the parent then tells.
      ::alarm(30);
      PosixPlatform platform;
      std::_Exit(c.holds(platform, folder_.string()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    // remove() does nothing for a name that is not there, so both calls can follow each case.
    std::filesystem::remove(folder_ / "list.fifo");
    std::filesystem::remove(folder_ / "socket");
  }
}

TEST_F(PosixPlatformTest, ASignalToEndWritesWhatIsPublishedThenEndsTheProcessByIt) {
  struct Case {
    const char* what;
    int signal_number;
    std::size_t published;  // of the console's bytes "stored whole, then one in the making"
    bool with_line;
    std::string_view line_lead;
    bool ignored_at_start;  // as nohup starts a program
    std::string_view output, error;
  };
  constexpr std::string_view Stored = "stored whole, then one in the making";
  // The first case publishes 12 bytes, exactly "stored whole", and the rest must stay unwritten.
  // With no line published, the lead "\r\n" is left out as well, so Ctrl-C writes nothing at all.
  // An ignored hang-up gets no handler, so both outputs stay empty.
  for (const Case& c :
       {Case{"a request to end", SIGTERM, 12, true, "", false, "stored whole", "hint\n"},
        {"Ctrl-C with nothing held", SIGINT, 0, false, "\r\n", false, "", ""},
        {"a hang-up on a screen", SIGHUP, Stored.size(), true, "\r\n", false, Stored, "\r\nhint\n"},
        {"a hang-up that nohup ignores", SIGHUP, 12, true, "", true, "", ""}}) {
    const std::string output = PathOf("output"), error = PathOf("error");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // This must come before WriteOnEndingSignal, which looks at the present disposition when it
      // installs the handlers and leaves an ignored signal ignored.
      if (c.ignored_at_start) std::signal(c.signal_number, SIG_IGN);
      ::dup2(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
      ::dup2(::open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
      PosixPlatform platform;
      // The handler reads the bytes, the length and the line through pointers, so these locals
      // must live until the signal has been raised.
      std::array<char, 64> bytes{};
      std::copy(Stored.begin(), Stored.end(), bytes.begin());
      std::atomic<std::size_t> length = c.published;
      StoredLine hint;
      hint.length = 5;
      std::copy_n("hint\n", 5, hint.bytes.begin());
      std::atomic<const StoredLine*> line = c.with_line ? &hint : nullptr;
      platform.WriteOnEndingSignal({.output = bytes.data(),
                                    .output_length = &length,
                                    .last_line = &line,
                                    .line_lead = c.line_lead});
      ::raise(c.signal_number);
      // Reached only when the signal is ignored; otherwise the handler has ended the process
      // before raise returns.
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.ignored_at_start) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": went on";
    } else {
      // The process must end by the signal itself and not by an exit code, so that whoever started
      // it can tell what ended it.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << c.what;
    }
    std::ifstream shown(output), told(error);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shown), {}), c.output) << c.what;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(told), {}), c.error) << c.what;
  }
}

// A closed terminal sends a hang-up and its shell sends it again: the second, while the
// first one's handler writes the transcript to its log, must not end the process before
// the writing is done. The transcript goes into a pipe that holds less than it, so the
// handler is held in its write while the second hang-up comes.
TEST_F(PosixPlatformTest, AHangUpSentAgainWaitsForTheTranscript) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The call returns the capacity really granted, which may be more than was asked. A transcript
  // three times as long, such as 12288 bytes for 4096, cannot fit before the parent starts to
  // read.
  const int holds = ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(holds, 0);
  const std::size_t transcript = static_cast<std::size_t>(holds) * 3;
  static std::array<char, 1 << 16> bytes;
  ASSERT_LE(transcript, bytes.size());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
    PosixPlatform platform;
    std::fill_n(bytes.begin(), transcript, 'x');
    std::atomic<std::size_t> length = transcript;
    std::atomic<const StoredLine*> line = nullptr;
    platform.WriteOnEndingSignal(
        {.output = bytes.data(), .output_length = &length, .last_line = &line, .line_lead = ""});
    ::raise(SIGHUP);
    std::_Exit(0);
  }
  ::close(ends[1]);
  // Once the pipe is full, the handler waits in its write.
  for (int waited = 0, held = 0; held < holds; ++waited) {
    // Counts the turns, so that a child that never fills the pipe fails the test and does not hang
    // it.
    ASSERT_LT(waited, 30000) << "the pipe never filled";
    pollfd readable{.fd = ends[0], .events = POLLIN, .revents = 0};
    ::poll(&readable, 1, 1);
    // FIONREAD tells how many bytes wait in the pipe without taking any, so the pipe stays full
    // and the handler stays blocked.
    ASSERT_EQ(::ioctl(ends[0], FIONREAD, &held), 0);
  }
  // The first handler has already set SIGHUP back to its default action. Only the signal mask
  // keeps this second one pending; if it were let through, the child would end with just a pipeful
  // written.
  ASSERT_EQ(::kill(child, SIGHUP), 0);
  std::size_t received = 0;
  std::array<char, 4096> piece;
  // Reading drains the pipe and lets the handler go on. The parent has closed its own write end,
  // so a count of 0 arrives once the child has ended.
  for (ssize_t got; (got = ::read(ends[0], piece.data(), piece.size())) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    ASSERT_GT(got, 0);
    received += static_cast<std::size_t>(got);
  }
  ::close(ends[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
  EXPECT_EQ(received, transcript);
}

// The words come from the host error and not from the DOS code, since one code can stand for
// several errors: 3 covers ENOTDIR, ENAMETOOLONG and ELOOP.
TEST_F(PosixPlatformTest, AFailureCarriesTheHostsOwnWordsForIt) {
  OpenResult missing = platform_.OpenForReading(PathOf("missing.txt"));
  EXPECT_EQ(missing.error, 2);
  OpenResult full = platform_.OpenExistingForWriting("/dev/full");
  ASSERT_EQ(full.error, 0);
  IoResult written = platform_.Write(full.file, std::string_view("x"));
  EXPECT_EQ(written.error, 101);
  EXPECT_EQ(platform_.Close(full.file), 0);
  // Each failure keeps its own words, whatever failed after it.
  EXPECT_EQ(platform_.DescribeFailure(missing.host_error).View(), "No such file or directory");
  EXPECT_EQ(platform_.DescribeFailure(written.host_error).View(), "No space left on device");
  EXPECT_FALSE(platform_.IsBrokenPipe(written.host_error));
}

TEST_F(PosixPlatformTest, TellsAPipeWhoseReaderHasGone) {
  std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader must exist before the platform opens the FIFO, because its open for writing waits for
  // one.
  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OpenResult writer = platform_.OpenExistingForWriting(pipe);
  ASSERT_EQ(writer.error, 0);
  ::close(reader);
  // With SIGPIPE ignored, the write returns EPIPE and the test process lives on. A device error
  // while writing also maps to 160, so IsBrokenPipe has to look at the host error to tell the two
  // apart.
  IoResult written = platform_.Write(writer.file, std::string_view("x"));
  EXPECT_EQ(written.error, 160);
  EXPECT_TRUE(platform_.IsBrokenPipe(written.host_error));
  EXPECT_EQ(platform_.Close(writer.file), 0);
}

}  // namespace
}  // namespace asc2grp
