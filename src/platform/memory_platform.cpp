/*
 * Carries out the platform's file and console calls on the strings of one MemoryHost. An open
 * resolves the name, checks it against the host's maps and records a handle, by which later reads,
 * writes and closes find that file again. Content stays in the host under the resolved name, so
 * what one handle writes, another open on the same file can read. The standard streams have
 * handles of their own and are never entered among the open files. Failures begin as errno values
 * and are turned into DOS codes on the way out.
 */
#include "platform/memory_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/host_calls.h"
#include "platform/posix_error.h"

namespace asc2grp {
namespace {

// The in-memory host fails as a POSIX system does, and is mapped as the POSIX platform is.
IoResult FailedIo(std::size_t count, int error_number, IoDirection direction) {
  return asc2grp::FailedIo(count, static_cast<HostError>(error_number), direction,
                           DosErrorFromErrno);
}

OpenResult FailedOpen(int error_number, IoDirection direction) {
  return asc2grp::FailedOpen(static_cast<HostError>(error_number), direction, DosErrorFromErrno);
}

}  // namespace

FailureWords MemoryPlatform::DescribeFailure(HostError host_error) const {
  return PosixFailureWords(host_error);
}

bool MemoryPlatform::IsBrokenPipe(HostError host_error) const {
  return IsPosixBrokenPipe(host_error);
}

// Follows one link only: with a leading to b and b to c, "a" gives "b". A name that is no link
// comes back as it is.
std::string MemoryPlatform::FileNamed(std::string_view name) const {
  auto link = host_.links.find(std::string(name));
  return link == host_.links.end() ? std::string(name) : link->second;
}

OpenResult MemoryPlatform::OpenForReading(std::string_view name) {
  std::string key = FileNamed(name);
  int refused = 0;
  // Tests the name as given. A std::string key can hold a NUL, so the maps alone would not refuse
  // it as a POSIX open does.
  if (name.find('\0') != std::string_view::npos) {
    refused = ENOENT;
  } else if (host_.folders.contains(key)) {
    // Folders are tested before files, so a name held as both is refused as a folder.
    refused = EISDIR;
  } else if (!host_.files.contains(key) && !host_.standard_input_names.contains(key)) {
    refused = ENOENT;
  }
  if (refused != 0) return FailedOpen(refused, IoDirection::Reading);
  // Handles count up from 0 and are never reused: they cannot meet the negative standard handles,
  // and a closed one stays unknown.
  FileHandle file{next_handle_++};
  open_files_[file] =
      OpenFile{.name = key, .standard_input = host_.standard_input_names.contains(key)};
  return {file, 0};
}

bool MemoryPlatform::IsStandardInput(FileHandle file) {
  auto open = open_files_.find(file);
  return file == StandardInput || (open != open_files_.end() && open->second.standard_input);
}

bool MemoryPlatform::FileExists(std::string_view name) {
  return host_.files.contains(FileNamed(name));
}

OpenResult MemoryPlatform::CreateNewFile(std::string_view name) {
  std::string key = FileNamed(name);
  if (name.find('\0') != std::string_view::npos) {
    return FailedOpen(ENOENT, IoDirection::Writing);
  }
  if (host_.folders.contains(key)) return FailedOpen(EISDIR, IoDirection::Writing);
  // `error` stays 0 and `file` stays NoFile here, so a caller has to look at `name_taken` before
  // using the handle.
  if (host_.files.contains(key)) return {.name_taken = true};
  return OpenForWriting(std::move(key));
}

OpenResult MemoryPlatform::OpenExistingForWriting(std::string_view name) {
  std::string key = FileNamed(name);
  if (host_.folders.contains(key)) return FailedOpen(EISDIR, IoDirection::Writing);
  return OpenForWriting(std::move(key));
}

OpenResult MemoryPlatform::OpenForWriting(std::string key) {
  // Adds an empty file only where the key is new; existing content stays until EmptyFile is
  // called.
  host_.files.try_emplace(key);
  FileHandle file{next_handle_++};
  open_files_[file] = OpenFile{.name = std::move(key), .writable = true};
  return {file, 0};
}

bool MemoryPlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  // The two output streams have no entry among the open files, so the host's flag answers for
  // them, in either order.
  const bool output_and_error = (a == StandardOutput && b == StandardError) ||
                                (a == StandardError && b == StandardOutput);
  if (output_and_error) return host_.error_into_output;
  auto first = open_files_.find(a), second = open_files_.find(b);
  // Names were resolved at the open, so two links to one file compare equal.
  return first != open_files_.end() && second != open_files_.end() &&
         first->second.name == second->second.name;
}

FileIdentity MemoryPlatform::IdentityOfFile(const std::string& key) {
  if (!host_.files.contains(key)) return {};
  // The size is taken before the insertion: the first file gets 1, the second 2. A key already
  // numbered keeps its number, and since entries are never removed, none is given twice.
  auto [numbered, added] = file_numbers_.try_emplace(key, file_numbers_.size() + 1);
  return {.known = true,
          .volume = 0,
          .number_high = 0,
          .number = static_cast<FileIdentityPart>(numbered->second)};
}

FileIdentity MemoryPlatform::IdentityOfOpen(FileHandle file) {
  auto open = open_files_.find(file);
  return open == open_files_.end() ? FileIdentity{} : IdentityOfFile(open->second.name);
}

FileIdentity MemoryPlatform::IdentityOfName(std::string_view name) {
  return IdentityOfFile(FileNamed(name));
}

IoResult MemoryPlatform::EmptyFile(FileHandle file) {
  auto open = open_files_.find(file);
  if (open == open_files_.end() || !open->second.writable) {
    return FailedIo(0, EBADF, IoDirection::Writing);
  }
  // Clears the content but keeps the entry, so the file still exists and its open handles still
  // find it.
  host_.files[open->second.name].clear();
  return {};
}

IoResult MemoryPlatform::Read(FileHandle file, std::span<char> into) {
  const std::string* source = nullptr;
  std::size_t* position = nullptr;
  if (file == StandardInput) {
    source = &host_.standard_input;
    position = &input_position_;
  } else if (auto open = open_files_.find(file); open != open_files_.end()) {
    source = &host_.files[open->second.name];
    position = &open->second.position;
  } else {
    return FailedIo(0, EBADF, IoDirection::Reading);
  }
  // The smallest of the room, the host's limit and what is left: room for 4, a limit of 3 and 10
  // bytes left give 3. With nothing left the count is 0 without error, the end of the file.
  std::size_t count = std::min({into.size(), host_.read_limit, source->size() - *position});
  std::copy_n(source->data() + *position, count, into.data());
  *position += count;
  return {count, 0};
}

IoResult MemoryPlatform::Write(FileHandle file, std::span<const char> bytes) {
  std::string* target = nullptr;
  if (file == StandardOutput) {
    target = &host_.standard_output;
  } else if (file == StandardError) {
    // A handle opened for reading fails this test and ends in EBADF, as an unknown one does.
    target = &host_.standard_error;
  } else if (auto open = open_files_.find(file);
             open != open_files_.end() && open->second.writable) {
    target = &host_.files[open->second.name];
  } else {
    return FailedIo(0, EBADF, IoDirection::Writing);
  }
  // Bytes go after what is there: "de" written to a file holding "abc" makes "abcde", or just "de"
  // after EmptyFile.
  target->append(bytes.data(), bytes.size());
  return {bytes.size(), 0};
}

ErrorCode MemoryPlatform::Close(FileHandle file) {
  // Nothing is erased for a handle closed before or for a standard stream, so both report EBADF.
  if (open_files_.erase(file) == 0) return DosErrorFromErrno(EBADF, IoDirection::Writing);
  return 0;
}

bool MemoryPlatform::IsTerminal(FileHandle file) {
  if (file == StandardInput) return host_.input_is_terminal;
  if (file == StandardOutput) return host_.output_is_terminal;
  if (file == StandardError) return host_.error_is_terminal;
  return false;
}

void MemoryPlatform::StartTypedList() { host_.typed_list_started = true; }

// Standard output is kept as bytes, and names are bytes, as on POSIX.
void MemoryPlatform::SetOutputEncoding(TextEncoding) {}

std::string_view MemoryPlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  // The view points into `name`, not `room`, whose size alone counts here; it is valid only as
  // long as the name's bytes are.
  return name.substr(0, room.size());
}

bool MemoryPlatform::ReadMayWait(FileHandle file) {
  return file == StandardInput && host_.input_may_wait;
}

const FileNameRules& MemoryPlatform::NameRules() const { return *host_.name_rules; }

std::string_view MemoryPlatform::LineEnd() const { return host_.line_end; }

TextEncoding MemoryPlatform::ShownEncoding() const { return host_.shown_encoding; }

std::int64_t MemoryPlatform::MonotonicMilliseconds() {
  // Hands back the time before the step: from 0 with a step of 5, the readings are 0, 5, 10. A
  // step of 0 stops the clock.
  std::int64_t now = host_.clock_milliseconds;
  host_.clock_milliseconds += host_.clock_step_milliseconds;
  return now;
}

HostError MemoryPlatform::ListFolder(std::string_view folder,
                                     bool (*each)(void* context, FolderEntry entry),
                                     void* context) {
  const std::string prefix(folder);
  // Folders are stored without the closing path character, so "sub/" is looked up as "sub". The
  // empty prefix, the current folder, needs no entry.
  if (!prefix.empty() && !host_.folders.contains(prefix.substr(0, prefix.size() - 1))) {
    return ENOENT;
  }
  auto listed = [&](const std::string& name, bool is_folder) {
    // Keeps only names directly in the folder: for "sub/", "sub/a.txt" is handed on as "a.txt",
    // while "sub/x/b" is passed over for its further path character. Returning true goes on with
    // the next name.
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.find_first_of(host_.name_rules->path_characters, prefix.size()) != std::string::npos) {
      return true;
    }
    return each(context, {std::string_view(name).substr(prefix.size()), is_folder});
  };
  for (const auto& [name, content] : host_.files) {
    // A caller that stops early has not failed, so the result is still 0, and the folders are not
    // visited.
    if (!listed(name, false)) return 0;
  }
  for (const std::string& name : host_.folders) {
    if (!listed(name, true)) return 0;
  }
  return 0;
}

void MemoryPlatform::EndProcess(int status) {
  // The last chance to look at the host: _Exit runs no destructors and no atexit handlers. An
  // empty std::function would throw when called, hence the test.
  if (host_.on_exit) host_.on_exit(status);
  std::_Exit(status);
}

}  // namespace asc2grp
