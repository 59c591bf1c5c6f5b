#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_calls.h"
#include "platform/platform.h"

namespace asc2grp {

// The operations a fault can be aimed at. Empty is the emptying of a file found there
// already, once it is opened for writing.
enum class FakeOperation { Any, Open, Create, Read, Write, Close, Empty };

// One operation the program made: what it was and the name of the file it was made on
// ("<stdin>", "<stdout>" and "<stderr>" for the standard streams), and how many bytes
// had gone to standard output when it was made.
struct FakeCall {
  FakeOperation operation;
  std::string target;
  std::size_t output_before = 0;
  bool operator==(const FakeCall&) const = default;
};

// Wraps any host and makes a chosen call fail, as the host would fail it: the fault is the
// host's own error number, mapped to a DOS code by `mapping`, the host's mapping. Every
// other call, and every call it lets through, is the host's. It logs each open, create,
// read, write, close and emptying it is asked for.
class FaultPlatform : public Platform {
 public:
  // `disk_full` is the host's error number for a full disk, which a short write reports.
  FaultPlatform(Platform& host, DosErrorMapping mapping, HostError disk_full)
      : host_(host), mapping_(mapping), disk_full_(disk_full) {}

  std::vector<FakeCall> call_log;  // every open, create, read, write, close and emptying, in order

  // How many calls of kind `operation` were made on `target`.
  [[nodiscard]] std::size_t CallsOn(FakeOperation operation, std::string_view target) const;

  // Makes the `call`-th operation of kind `operation` from now on (counting from 1; Any
  // counts every open, create, read, write, close and emptying) fail with the host error
  // `error_number`. A failing write stores nothing.
  void FailCall(std::size_t call, int error_number, FakeOperation operation = FakeOperation::Any);
  // Makes the `call`-th operation of kind `operation`, when it is a write, store only half
  // of its bytes and report the disk full.
  void ShortWriteAt(std::size_t call, FakeOperation operation = FakeOperation::Any);
  // Makes the `nth` operation of kind `operation` on the file named `target` fail with the
  // host error `error_number`, whatever the calls before it: the first write to AB1.GRP,
  // say, however the writes are buffered.
  void FailOn(FakeOperation operation, std::string_view target, std::size_t nth, int error_number);
  // Makes the `nth` write to the file named `target` store `stored` bytes of what it is
  // given (at most all but one), then fail with the host error `error_number`, the host's
  // disk full where that is 0.
  void ShortWriteOn(std::string_view target, std::size_t nth, std::size_t stored,
                    int error_number = 0);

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
  [[nodiscard]] std::string_view LineEnd() const override;
  [[nodiscard]] TextEncoding ShownEncoding() const override;
  std::int64_t MonotonicMilliseconds() override;
  [[nodiscard]] FailureWords DescribeFailure(HostError host_error) const override;
  [[nodiscard]] bool IsBrokenPipe(HostError host_error) const override;
  void WriteOnEndingSignal(const EndingOutput& ending) override;

 protected:
  void EndProcess(int status) override;
  HostError ListFolder(std::string_view folder, bool (*each)(void* context, FolderEntry entry),
                       void* context) override;

 private:
  struct OpenFile {
    std::string name;
    IoDirection direction;
  };

  // Logs the call; tells whether it is the one to fail, and then how.
  enum class Fault { None, Fail, ShortWrite };
  Fault FaultOf(FakeOperation operation, std::string_view target);
  std::string TargetName(FileHandle file) const;
  OpenResult Opened(OpenResult opened, std::string_view name, IoDirection direction);

  Platform& host_;
  DosErrorMapping mapping_;
  HostError disk_full_;
  FakeOperation failing_operation_ = FakeOperation::Any;
  std::optional<std::string> failing_target_;      // only calls on this file count
  std::optional<std::size_t> short_write_length_;  // else half of the bytes
  std::size_t calls_of_failing_kind_ = 0;
  std::size_t failing_call_ = 0;
  int failing_error_ = 0;
  bool short_write_ = false;
  std::size_t output_written_ = 0;  // bytes stored on standard output
  std::map<FileHandle, OpenFile> open_files_;
};

}  // namespace asc2grp
