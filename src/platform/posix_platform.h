#pragma once

#include "platform/platform.h"

namespace asc2grp {

// The real platform: POSIX file descriptors and the process's own standard streams.
class PosixPlatform final : public Platform {
 public:
  // A file-size limit reached while writing must be a failed write (101), not a kill
  // by SIGXFSZ that would leave no report at all.
  PosixPlatform();

  OpenResult OpenForReading(std::string_view name) override;
  OpenResult CreateTruncated(std::string_view name) override;
  IoResult Read(FileHandle file, std::span<char> into) override;
  IoResult Write(FileHandle file, std::span<const char> bytes) override;
  ErrorCode Close(FileHandle file) override;
  bool IsTerminal(FileHandle file) override;

 protected:
  void EndProcess(int status) override;
};

}  // namespace asc2grp
