#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_name_rules.h"
#include "platform/platform.h"

namespace asc2grp {

// The operations a fault can be aimed at.
enum class FakeOperation { Any, Open, Create, Read, Write, Close };

// One operation the program made: what it was and the name of the file it was made on
// ("<stdin>", "<stdout>" and "<stderr>" for the standard streams), and how many bytes
// standard output held when it was made.
struct FakeCall {
  FakeOperation operation;
  std::string target;
  std::size_t output_before = 0;
  bool operator==(const FakeCall&) const = default;
};

// An in-memory platform for tests, benchmarks and the fuzz target: files are strings,
// the standard streams are strings, and any numbered call can be made to fail.
class FakePlatform final : public Platform {
 public:
  // What the program is given.
  std::string standard_input;
  std::map<std::string, std::string> files;
  std::set<std::string> folders;  // names that exist as folders, not files
  // Names that lead to another file's name, as a link or a second name for it does.
  std::map<std::string, std::string> links;
  // Names that lead to standard input, as /dev/stdin does.
  std::set<std::string> standard_input_names;
  // The host whose name rules the program meets: POSIX's, or Windows' to test those.
  const FileNameRules* name_rules = &PosixFileNameRules;
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  bool error_is_terminal = false;
  bool input_may_wait = true;  // standard input is a pipe or a terminal; files never wait
  // The clock: what it reads now, and how far it goes on at every reading.
  std::int64_t clock_milliseconds = 0;
  std::int64_t clock_step_milliseconds = 0;
  // The most bytes one read hands back, to exercise the edges of a buffer.
  std::size_t read_limit = static_cast<std::size_t>(-1);

  // What the program did.
  std::string standard_output;
  std::string standard_error;
  std::vector<FakeCall> call_log;   // every open, create, read, write and close, in order
  bool typed_list_started = false;  // the program said the list comes from standard input

  // How many calls of kind `operation` were made on `target`.
  [[nodiscard]] std::size_t CallsOn(FakeOperation operation, std::string_view target) const;

  // Called by Exit before the process ends, with the status.
  std::function<void(FakePlatform&, int)> on_exit;

  // Makes the `call`-th operation of kind `operation` from now on (counting from 1; Any
  // counts every open, create, read, write and close) fail with the host error `error_number`. A
  // failing write stores nothing.
  void FailCall(std::size_t call, int error_number, FakeOperation operation = FakeOperation::Any);
  // Makes the `call`-th operation of kind `operation`, when it is a write, store only half
  // of its bytes and report the disk full.
  void ShortWriteAt(std::size_t call, FakeOperation operation = FakeOperation::Any);
  // Makes the `nth` operation of kind `operation` on the file named `target` fail with the
  // host error `error_number`, whatever the calls before it: the first write to AB1.GRP,
  // say, however the writes are buffered.
  void FailOn(FakeOperation operation, std::string_view target, std::size_t nth, int error_number);
  // Makes the `nth` write to the file named `target` store `stored` bytes of what it is
  // given (at most all but one), then fail with the host error `error_number`.
  void ShortWriteOn(std::string_view target, std::size_t nth, std::size_t stored,
                    int error_number = ENOSPC);

  OpenResult OpenForReading(std::string_view name) override;
  OpenResult CreateNewFile(std::string_view name) override;
  OpenResult OpenExistingForWriting(std::string_view name) override;
  [[nodiscard]] bool IsSameOpenFile(FileHandle a, FileHandle b) override;
  [[nodiscard]] FileIdentity IdentityOfOpen(FileHandle file) override;
  [[nodiscard]] FileIdentity IdentityOfName(std::string_view name) override;
  [[nodiscard]] IoResult EmptyFile(FileHandle file) override;
  [[nodiscard]] bool IsStandardInput(FileHandle file) override;
  [[nodiscard]] bool FileExists(std::string_view name) override;
  IoResult Read(FileHandle file, std::span<char> into) override;
  IoResult Write(FileHandle file, std::span<const char> bytes) override;
  ErrorCode Close(FileHandle file) override;
  bool IsTerminal(FileHandle file) override;
  void StartTypedList() override;
  void SetOutputEncoding(TextEncoding encoding) override;
  [[nodiscard]] std::string_view CodePage437Name(std::string_view name,
                                                 std::span<char> room) override;
  bool ReadMayWait(FileHandle file) override;
  [[nodiscard]] const FileNameRules& NameRules() const override;
  std::int64_t MonotonicMilliseconds() override;
  [[nodiscard]] FailureWords DescribeFailure(HostError host_error) const override;
  [[nodiscard]] bool IsBrokenPipe(HostError host_error) const override;

 protected:
  void EndProcess(int status) override;
  // The folder's files, then its folders, each in the order of their names' bytes.
  HostError ListFolder(std::string_view folder, bool (*each)(void* context, FolderEntry entry),
                       void* context) override;

 private:
  struct OpenFile {
    std::string name;
    std::size_t position = 0;
    bool writable = false;
    bool standard_input = false;  // opened by a name that leads to standard input
  };

  // Counts and logs the call; tells whether it is the one to fail.
  bool IsFailingCall(FakeOperation operation, std::string_view target);
  std::string TargetName(FileHandle file) const;
  // The name of the file that `name` leads to.
  std::string FileNamed(std::string_view name) const;
  // Opens the file of `key` for writing, made empty where it is new, as it is otherwise.
  OpenResult OpenForWriting(std::string key);
  // A number for each file, given the first time it is asked for: no file has two.
  FileIdentity IdentityOfFile(const std::string& key);

  FakeOperation failing_operation_ = FakeOperation::Any;
  std::optional<std::string> failing_target_;      // only calls on this file count
  std::optional<std::size_t> short_write_length_;  // else half of the bytes
  std::size_t calls_of_failing_kind_ = 0;
  std::size_t failing_call_ = 0;
  int failing_error_ = 0;
  bool short_write_ = false;
  std::size_t input_position_ = 0;
  std::intptr_t next_handle_ = 0;
  std::map<FileHandle, OpenFile> open_files_;
  std::map<std::string, std::uint64_t> file_numbers_;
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
