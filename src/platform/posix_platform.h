#pragma once

#include "platform/platform.h"

namespace asc2grp {

// The real platform: POSIX file descriptors and the process's own standard streams. A
// handle holds the descriptor and whether the file was opened for reading or writing.
class PosixPlatform final : public Platform {
 public:
  // A file-size limit reached while writing, and a pipe whose reader has gone, must be
  // failed writes with a report (101, 160), not kills by SIGXFSZ or SIGPIPE that leave
  // none. A standard stream that is closed is taken by a placeholder on which every
  // read or write fails, so that no list or group file is ever opened under its number
  // and no console byte can land in a group file.
  PosixPlatform();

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
  // Ctrl-C, a request to end (SIGTERM) and a hang-up: the terminal is put back, `ending`
  // written, and the signal then ends the process as it would have.
  void WriteOnEndingSignal(const EndingOutput& ending) override;

 protected:
  void EndProcess(int status) override;

 private:
  // Standard input is a terminal set for a typed list: the LF its Enter gives is read as CR.
  bool typed_list_ = false;
};

}  // namespace asc2grp
