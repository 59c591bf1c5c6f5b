#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace asc2grp {

// The real platform on DOS: handles of INT 21h, read and written as they are. DOS numbers
// no files, so the platform keeps the canonical name (TRUENAME) of each file it opens, few
// at a time, and tells files apart by those names.
class DosPlatform final : public Platform {
 public:
  DosPlatform();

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
  // With FindFirst and FindNext: the names come in the order of the folder's entries, in
  // DOS's 8.3 form, upper case.
  HostError ListFolder(std::string_view folder, bool (*each)(void* context, FolderEntry entry),
                       void* context) override;

 private:
  // A canonical name as TRUENAME gives it: at most 127 characters.
  struct CanonicalName {
    std::int16_t handle = -1;  // the DOS handle open on it; -1 for a free place
    std::uint8_t length = 0;
    std::array<char, 128> name{};
    [[nodiscard]] std::string_view View() const { return {name.data(), length}; }
  };

  // Opens `name` with the DOS call in `function` (AX, with CX for a create) and keeps its
  // canonical name.
  OpenResult Open(std::string_view name, IoDirection direction, std::uint16_t function,
                  std::uint16_t attributes);
  // The canonical name kept for `file`, or null where none is: a standard stream, or a
  // file opened when every place was taken.
  [[nodiscard]] const CanonicalName* NameOf(FileHandle file) const;

  // Files open at once: the list and a group file, or the viewer's one file, and one more.
  std::array<CanonicalName, 3> open_names_;
  // The clock: the ticks last read, and the days passed, as the count starts again at
  // midnight.
  std::uint32_t last_ticks_ = 0;
  std::int64_t days_ = 0;
};

}  // namespace asc2grp
