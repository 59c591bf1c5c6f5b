#pragma once

#include "platform/platform.h"

namespace asc2grp {

// The browser's platform: the program runs in a worker of the page, whose script is the
// host. The host keeps the folder in memory (the lists the person added, read in slices
// from the files they chose, and every file a run makes), hands the standard input (the
// answers) and takes the standard output and error in the frames the console writes.
// Ending the process hands the exit status to the host, which ends the run and not the
// page. Under node the same calls reach a runner that keeps a real folder in memory.
// Names follow POSIX's rules: the folder is one as a POSIX system keeps it.
class WebPlatform final : public Platform {
 public:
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
  // The page's standard input is the answers alone: no list is typed there.
  void StartTypedList() override {}
  // The page shows standard output as code page 437 or UTF-8 by what the run is.
  void SetOutputEncoding(TextEncoding) override {}
  [[nodiscard]] std::string_view CodePage437Name(std::string_view name,
                                                 std::span<char> room) override;
  bool ReadMayWait(FileHandle file) override;
  [[nodiscard]] const FileNameRules& NameRules() const override;
  [[nodiscard]] std::string_view LineEnd() const override;
  [[nodiscard]] TextEncoding ShownEncoding() const override;
  std::int64_t MonotonicMilliseconds() override;
  [[nodiscard]] FailureWords DescribeFailure(HostError host_error) const override;
  [[nodiscard]] bool IsBrokenPipe(HostError host_error) const override;

 protected:
  void EndProcess(int status) override;
};

}  // namespace asc2grp
