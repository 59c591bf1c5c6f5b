#include "platform/fake_platform.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/host_calls.h"
#include "platform/posix_error.h"

namespace asc2grp {

void FakePlatform::FailCall(std::size_t call, int error_number, FakeOperation operation) {
  failing_operation_ = operation;
  calls_of_failing_kind_ = 0;
  failing_call_ = call;
  failing_error_ = error_number;
  failing_target_.reset();
  short_write_ = false;
  short_write_length_.reset();
}

void FakePlatform::ShortWriteAt(std::size_t call, FakeOperation operation) {
  FailCall(call, 0, operation);
  short_write_ = true;
}

void FakePlatform::FailOn(FakeOperation operation, std::string_view target, std::size_t nth,
                          int error_number) {
  FailCall(nth, error_number, operation);
  failing_target_ = std::string(target);
}

void FakePlatform::ShortWriteOn(std::string_view target, std::size_t nth, std::size_t stored,
                                int error_number) {
  FailOn(FakeOperation::Write, target, nth, error_number);
  short_write_ = true;
  short_write_length_ = stored;
}

namespace {

// The fake's faults are POSIX error numbers, mapped as the POSIX platform maps them.
IoResult FailedIo(std::size_t count, int error_number, IoDirection direction) {
  return asc2grp::FailedIo(count, static_cast<HostError>(error_number), direction,
                           DosErrorFromErrno);
}

OpenResult FailedOpen(int error_number, IoDirection direction) {
  return asc2grp::FailedOpen(static_cast<HostError>(error_number), direction, DosErrorFromErrno);
}

}  // namespace

FailureWords FakePlatform::DescribeFailure(HostError host_error) const {
  return PosixFailureWords(host_error);
}

bool FakePlatform::IsBrokenPipe(HostError host_error) const {
  return IsPosixBrokenPipe(host_error);
}

bool FakePlatform::IsFailingCall(FakeOperation operation, std::string_view target) {
  call_log.push_back({operation, std::string(target), standard_output.size()});
  if (failing_operation_ != FakeOperation::Any && failing_operation_ != operation) return false;
  if (failing_target_ && *failing_target_ != target) return false;
  return ++calls_of_failing_kind_ == failing_call_;
}

std::size_t FakePlatform::CallsOn(FakeOperation operation, std::string_view target) const {
  return static_cast<std::size_t>(std::count_if(
      call_log.begin(), call_log.end(),
      [&](const FakeCall& call) { return call.operation == operation && call.target == target; }));
}

std::string FakePlatform::TargetName(FileHandle file) const {
  if (file == StandardInput) return "<stdin>";
  if (file == StandardOutput) return "<stdout>";
  if (file == StandardError) return "<stderr>";
  auto open = open_files_.find(file);
  return open == open_files_.end() ? "<closed>" : open->second.name;
}

std::string FakePlatform::FileNamed(std::string_view name) const {
  auto link = links.find(std::string(name));
  return link == links.end() ? std::string(name) : link->second;
}

OpenResult FakePlatform::OpenForReading(std::string_view name) {
  if (IsFailingCall(FakeOperation::Open, name) && !short_write_) {
    return FailedOpen(failing_error_, IoDirection::Reading);
  }
  std::string key = FileNamed(name);
  int refused = 0;
  if (name.find('\0') != std::string_view::npos) {
    refused = ENOENT;
  } else if (folders.contains(key)) {
    refused = EISDIR;
  } else if (!files.contains(key) && !standard_input_names.contains(key)) {
    refused = ENOENT;
  }
  if (refused != 0) return FailedOpen(refused, IoDirection::Reading);
  FileHandle file{next_handle_++};
  open_files_[file] = OpenFile{.name = key, .standard_input = standard_input_names.contains(key)};
  return {file, 0};
}

bool FakePlatform::IsStandardInput(FileHandle file) {
  auto open = open_files_.find(file);
  return file == StandardInput || (open != open_files_.end() && open->second.standard_input);
}

bool FakePlatform::FileExists(std::string_view name) { return files.contains(FileNamed(name)); }

OpenResult FakePlatform::CreateNewFile(std::string_view name) {
  if (IsFailingCall(FakeOperation::Create, name) && !short_write_) {
    return FailedOpen(failing_error_, IoDirection::Writing);
  }
  std::string key = FileNamed(name);
  if (name.find('\0') != std::string_view::npos) {
    return FailedOpen(ENOENT, IoDirection::Writing);
  }
  if (folders.contains(key)) return FailedOpen(EISDIR, IoDirection::Writing);
  if (files.contains(key)) return {.name_taken = true};
  return OpenForWriting(std::move(key));
}

// A second create of the name, as the program sees it: it fails where a create of the
// name is made to fail.
OpenResult FakePlatform::OpenExistingForWriting(std::string_view name) {
  if (IsFailingCall(FakeOperation::Create, name) && !short_write_) {
    return FailedOpen(failing_error_, IoDirection::Writing);
  }
  std::string key = FileNamed(name);
  if (folders.contains(key)) return FailedOpen(EISDIR, IoDirection::Writing);
  return OpenForWriting(std::move(key));
}

OpenResult FakePlatform::OpenForWriting(std::string key) {
  files.try_emplace(key);
  FileHandle file{next_handle_++};
  open_files_[file] = OpenFile{.name = std::move(key), .writable = true};
  return {file, 0};
}

bool FakePlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  auto first = open_files_.find(a), second = open_files_.find(b);
  return first != open_files_.end() && second != open_files_.end() &&
         first->second.name == second->second.name;
}

FileIdentity FakePlatform::IdentityOfFile(const std::string& key) {
  if (!files.contains(key)) return {};
  auto [numbered, added] = file_numbers_.try_emplace(key, file_numbers_.size() + 1);
  return {.known = true, .volume = 0, .number_high = 0, .number = numbered->second};
}

FileIdentity FakePlatform::IdentityOfOpen(FileHandle file) {
  auto open = open_files_.find(file);
  return open == open_files_.end() ? FileIdentity{} : IdentityOfFile(open->second.name);
}

FileIdentity FakePlatform::IdentityOfName(std::string_view name) {
  return IdentityOfFile(FileNamed(name));
}

IoResult FakePlatform::EmptyFile(FileHandle file) {
  auto open = open_files_.find(file);
  if (open == open_files_.end() || !open->second.writable) {
    return FailedIo(0, EBADF, IoDirection::Writing);
  }
  files[open->second.name].clear();
  return {};
}

IoResult FakePlatform::Read(FileHandle file, std::span<char> into) {
  if (IsFailingCall(FakeOperation::Read, TargetName(file)) && !short_write_) {
    return FailedIo(0, failing_error_, IoDirection::Reading);
  }
  const std::string* source = nullptr;
  std::size_t* position = nullptr;
  if (file == StandardInput) {
    source = &standard_input;
    position = &input_position_;
  } else if (auto open = open_files_.find(file); open != open_files_.end()) {
    source = &files[open->second.name];
    position = &open->second.position;
  } else {
    return FailedIo(0, EBADF, IoDirection::Reading);
  }
  std::size_t count = std::min({into.size(), read_limit, source->size() - *position});
  std::copy_n(source->data() + *position, count, into.data());
  *position += count;
  return {count, 0};
}

IoResult FakePlatform::Write(FileHandle file, std::span<const char> bytes) {
  bool failing = IsFailingCall(FakeOperation::Write, TargetName(file));
  if (failing && !short_write_) return FailedIo(0, failing_error_, IoDirection::Writing);
  std::size_t stored = bytes.size();
  if (failing) {
    stored = std::min(short_write_length_.value_or(bytes.size() / 2),
                      bytes.empty() ? 0 : bytes.size() - 1);
  }
  std::string* target = nullptr;
  if (file == StandardOutput) {
    target = &standard_output;
  } else if (file == StandardError) {
    target = &standard_error;
  } else if (auto open = open_files_.find(file);
             open != open_files_.end() && open->second.writable) {
    target = &files[open->second.name];
  } else {
    return FailedIo(0, EBADF, IoDirection::Writing);
  }
  target->append(bytes.data(), stored);
  if (stored < bytes.size()) {
    return FailedIo(stored, failing_error_ != 0 ? failing_error_ : ENOSPC, IoDirection::Writing);
  }
  return {stored, 0};
}

ErrorCode FakePlatform::Close(FileHandle file) {
  auto open = open_files_.find(file);
  IoDirection direction = open != open_files_.end() && !open->second.writable
                              ? IoDirection::Reading
                              : IoDirection::Writing;
  if (IsFailingCall(FakeOperation::Close, TargetName(file)) && !short_write_) {
    open_files_.erase(file);
    return DosErrorFromErrno(static_cast<HostError>(failing_error_), direction);
  }
  if (open_files_.erase(file) == 0) return DosErrorFromErrno(EBADF, IoDirection::Writing);
  return 0;
}

bool FakePlatform::IsTerminal(FileHandle file) {
  if (file == StandardInput) return input_is_terminal;
  if (file == StandardOutput) return output_is_terminal;
  if (file == StandardError) return error_is_terminal;
  return false;
}

void FakePlatform::StartTypedList() { typed_list_started = true; }

// Standard output is kept as bytes, and names are bytes, as on POSIX.
void FakePlatform::SetOutputEncoding(TextEncoding) {}

std::string_view FakePlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  return name.substr(0, room.size());
}

bool FakePlatform::ReadMayWait(FileHandle file) { return file == StandardInput && input_may_wait; }

const FileNameRules& FakePlatform::NameRules() const { return *name_rules; }

std::int64_t FakePlatform::MonotonicMilliseconds() {
  std::int64_t now = clock_milliseconds;
  clock_milliseconds += clock_step_milliseconds;
  return now;
}

HostError FakePlatform::ListFolder(std::string_view folder,
                                   bool (*each)(void* context, FolderEntry entry), void* context) {
  const std::string prefix(folder);
  if (!prefix.empty() && !folders.contains(prefix.substr(0, prefix.size() - 1))) return ENOENT;
  auto listed = [&](const std::string& name, bool is_folder) {
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.find_first_of(name_rules->path_characters, prefix.size()) != std::string::npos) {
      return true;
    }
    return each(context, {std::string_view(name).substr(prefix.size()), is_folder});
  };
  for (const auto& [name, content] : files) {
    if (!listed(name, false)) return 0;
  }
  for (const std::string& name : folders) {
    if (!listed(name, true)) return 0;
  }
  return 0;
}

void FakePlatform::EndProcess(int status) {
  if (on_exit) on_exit(*this, status);
  std::_Exit(status);
}

#if defined(_WIN32)

// Windows has no fork: the body runs in this process, and the end of the process it asks
// for jumps back here instead. What the body left on the stack is abandoned, which a test
// can afford.
FakeOutcome RunToExit(FakePlatform& platform, const std::function<void(FakePlatform&)>& body) {
  FakeOutcome outcome;
  void* resume[5];
  platform.on_exit = [&](FakePlatform& ended, int status) {
    outcome.exited = true;
    outcome.status = status;
    outcome.standard_output = ended.standard_output;
    outcome.standard_error = ended.standard_error;
    outcome.files = ended.files;
    outcome.call_log = ended.call_log;
    __builtin_longjmp(resume, 1);
  };
  if (__builtin_setjmp(resume) == 0) {
    body(platform);
    outcome.status = 250;  // the body returned without ending the process
  }
  platform.on_exit = nullptr;
  return outcome;
}

#else

namespace {

// The child's report travels through a pipe as length-prefixed records.
void PutRecord(std::string& out, std::string_view bytes) {
  std::uint64_t length = bytes.size();
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out.append(bytes);
}

bool TakeRecord(std::string_view& in, std::string& record) {
  std::uint64_t length = 0;
  if (in.size() < sizeof length) return false;
  std::copy_n(in.data(), sizeof length, reinterpret_cast<char*>(&length));
  in.remove_prefix(sizeof length);
  if (in.size() < length) return false;
  record.assign(in.substr(0, length));
  in.remove_prefix(length);
  return true;
}

void WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(file, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace

FakeOutcome RunToExit(FakePlatform& platform, const std::function<void(FakePlatform&)>& body) {
  int channel[2];
  if (::pipe(channel) != 0) std::abort();
  pid_t child = ::fork();
  if (child < 0) std::abort();
  if (child == 0) {
    ::close(channel[0]);
    platform.on_exit = [&](FakePlatform& ended, int status) {
      std::string report;
      PutRecord(report, std::to_string(status));
      PutRecord(report, ended.standard_output);
      PutRecord(report, ended.standard_error);
      std::string log;
      for (const FakeCall& call : ended.call_log) {
        log += static_cast<char>('0' + static_cast<int>(call.operation));
        log += std::to_string(call.output_before) + ' ';
        log += call.target;
        log += '\n';
      }
      PutRecord(report, log);
      for (const auto& [name, content] : ended.files) {
        PutRecord(report, name);
        PutRecord(report, content);
      }
      WriteAll(channel[1], report);
      ::close(channel[1]);
    };
    body(platform);
    // The body returned without ending the process: no report, a status of its own.
    std::_Exit(250);
  }
  ::close(channel[1]);
  std::string report;
  char block[65536];
  for (;;) {
    ssize_t count = ::read(channel[0], block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    report.append(block, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }

  FakeOutcome outcome;
  std::string_view in = report;
  std::string status, log;
  if (TakeRecord(in, status) && TakeRecord(in, outcome.standard_output) &&
      TakeRecord(in, outcome.standard_error) && TakeRecord(in, log)) {
    outcome.exited = true;
    for (std::string_view rest = log; !rest.empty();) {
      std::size_t end = rest.find('\n');
      std::size_t blank = rest.find(' ');
      outcome.call_log.push_back({static_cast<FakeOperation>(rest[0] - '0'),
                                  std::string(rest.substr(blank + 1, end - blank - 1)),
                                  std::stoul(std::string(rest.substr(1, blank - 1)))});
      rest.remove_prefix(end + 1);
    }
    outcome.status = std::atoi(status.c_str());
    std::string name, content;
    while (TakeRecord(in, name) && TakeRecord(in, content)) outcome.files[name] = content;
  } else {
    outcome.status = WIFSIGNALED(wait_status) ? -WTERMSIG(wait_status) : WEXITSTATUS(wait_status);
  }
  return outcome;
}

#endif

}  // namespace asc2grp
