#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/file_name_rules.h"
#include "platform/platform.h"

namespace asc2grp {

// What an in-memory host holds: what the program is given and what it did. Files and the
// standard streams are strings; nothing touches a disk or a terminal.
struct MemoryHost {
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
  // How the host ends the programs' own lines: LF, or DOS's CR LF to test those.
  std::string_view line_end = "\n";
  // How the host shows text: UTF-8, or DOS's code page 437 bytes to test those.
  TextEncoding shown_encoding = TextEncoding::Utf8;
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  bool error_is_terminal = false;
  // Standard error is the file standard output is, as `> log 2>&1` makes it.
  bool error_into_output = false;
  bool input_may_wait = true;  // standard input is a pipe or a terminal; files never wait
  // The clock: what it reads now, and how far it goes on at every reading.
  std::int64_t clock_milliseconds = 0;
  std::int64_t clock_step_milliseconds = 0;
  // The most bytes one read hands back, as a pipe hands back what it holds, to exercise
  // the edges of a buffer.
  std::size_t read_limit = static_cast<std::size_t>(-1);

  // What the program did.
  std::string standard_output;
  std::string standard_error;
  bool typed_list_started = false;  // the program said the list comes from standard input

  // Called by Exit before the process ends, with the status.
  std::function<void(int)> on_exit;
};

// A host whose files are those of a MemoryHost. Its calls fail only where a POSIX system's
// would (no such file, a folder, a closed handle), with POSIX's error numbers; faults of
// any other kind are FaultPlatform's, which wraps this host as it wraps any other.
class MemoryPlatform final : public Platform {
 public:
  explicit MemoryPlatform(MemoryHost& host) : host_(host) {}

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

  // The name of the file that `name` leads to.
  std::string FileNamed(std::string_view name) const;
  // Opens the file of `key` for writing, made empty where it is new, as it is otherwise.
  OpenResult OpenForWriting(std::string key);
  // A number for each file, given the first time it is asked for: no file has two.
  FileIdentity IdentityOfFile(const std::string& key);

  MemoryHost& host_;
  std::size_t input_position_ = 0;
  std::intptr_t next_handle_ = 0;
  std::map<FileHandle, OpenFile> open_files_;
  std::map<std::string, std::uint64_t> file_numbers_;
};

}  // namespace asc2grp
