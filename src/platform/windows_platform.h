#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace asc2grp {

// The real platform on Windows: Win32 handles, binary reads and writes, wide names. A
// handle holds the Win32 handle and whether the file was opened for reading or writing.
// On a console, text goes in and out as UTF-16, so that code page 437 shows right
// whatever the console's own code page, and so do the UTF-8 lines both programs write to
// standard error; redirected, the bytes are as they are.
class WindowsPlatform final : public Platform {
 public:
  // `encoding` is that of the program's names and console text: the converter speaks
  // code page 437, the viewer UTF-8.
  explicit WindowsPlatform(TextEncoding encoding);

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
  // Ctrl-C, Ctrl-Break and the closing of the console: `ending` is written, and the process
  // then ends as the system ends it for them.
  void WriteOnEndingSignal(const EndingOutput& ending) override;

 protected:
  void EndProcess(int status) override;
  // With FindFirstFileW and FindNextFileW: the names come in the order the file system
  // lists them, as the programs whose arguments Windows' C library matches have them.
  HostError ListFolder(std::string_view folder, bool (*each)(void* context, FolderEntry entry),
                       void* context) override;

 private:
  // Opens `name` with the CreateFileW `disposition`: a file that must or must not be there.
  OpenResult Open(std::string_view name, IoDirection direction, std::uint32_t disposition);
  // A UTF-8 character cut by the end of one write to the console, which waits for its rest.
  struct UnfinishedCharacter {
    std::array<char, 4> bytes{};
    std::size_t length = 0;
  };
  IoResult WriteToConsole(void* console, std::span<const char> bytes, TextEncoding encoding,
                          UnfinishedCharacter& unfinished);
  IoResult ReadFromConsole(void* console, std::span<char> into);

  TextEncoding encoding_;
  TextEncoding output_encoding_;  // of what goes to standard output
  // Each stream's own, so that a character cut on one never ends on the other.
  UnfinishedCharacter unfinished_output_, unfinished_error_;
};

// The command line's arguments after the program's name, from the wide `argv` into UTF-8
// in `text`, one NUL-terminated string each, pointed at from `arguments`; `count` says how
// many. False when they do not all fit.
[[nodiscard]] bool Utf8Arguments(int argc, wchar_t** argv, std::span<const char*> arguments,
                                 std::span<char> text, std::size_t& count);

// A program's start on Windows: runs `run` with the arguments of the wide `argv` after the
// program's name, as typed, in UTF-8 (Utf8Arguments), so that an argument reads the same
// whatever the machine's code pages. A command line that does not fit is refused in one
// line on standard error for `program`, exit status 2.
[[noreturn]] void RunWithUtf8Arguments(Platform& platform, std::string_view program, int argc,
                                       wchar_t** argv,
                                       void (*run)(Platform&, std::span<const char* const>));

}  // namespace asc2grp
