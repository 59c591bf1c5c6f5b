/*
 * Passes a program's file and console calls on to a wrapped host, while keeping a log and making
 * one chosen call go wrong. A fault is armed first. Each open, create, read, write, close and
 * emptying then goes through FaultOf, which logs it, counts it if it fits the armed kind and
 * target, and says whether its turn has come. Handles carry no names, so open_files_ remembers the
 * name and direction of each successful open until Close, and faults can be aimed by name.
 */
#include "platform/fault_platform.h"

#include <algorithm>

namespace asc2grp {

// Arming replaces any earlier fault and restarts the count, so only one fault is pending at a
// time. The log and the count of output bytes are left as they are.
void FaultPlatform::FailCall(std::size_t call, int error_number, FakeOperation operation) {
  failing_operation_ = operation;
  calls_of_failing_kind_ = 0;
  failing_call_ = call;
  failing_error_ = error_number;
  failing_target_.reset();
  short_write_ = false;
  short_write_length_.reset();
}

// The error number 0 makes Write report disk_full_. The flag has to be set after FailCall, which
// clears it.
void FaultPlatform::ShortWriteAt(std::size_t call, FakeOperation operation) {
  FailCall(call, 0, operation);
  short_write_ = true;
}

void FaultPlatform::FailOn(FakeOperation operation, std::string_view target, std::size_t nth,
                           int error_number) {
  FailCall(nth, error_number, operation);
  // Set after FailCall, which resets the target. Names are compared exactly, letter case included,
  // with the name given at opening.
  failing_target_ = std::string(target);
}

void FaultPlatform::ShortWriteOn(std::string_view target, std::size_t nth, std::size_t stored,
                                 int error_number) {
  FailOn(FakeOperation::Write, target, nth, error_number);
  short_write_ = true;
  short_write_length_ = stored;
}

// Counts over the whole log, so calls made before the fault was armed and calls that failed are
// included.
std::size_t FaultPlatform::CallsOn(FakeOperation operation, std::string_view target) const {
  return static_cast<std::size_t>(std::count_if(
      call_log.begin(), call_log.end(),
      [&](const FakeCall& call) { return call.operation == operation && call.target == target; }));
}

FaultPlatform::Fault FaultPlatform::FaultOf(FakeOperation operation, std::string_view target) {
  // Logged before any filter, so a failing call appears too, with the output count as it stood
  // before it: writes of 10 and then 5 bytes to standard output are logged with 0 and 10.
  call_log.push_back({operation, std::string(target), output_written_});
  if (failing_operation_ != FakeOperation::Any && failing_operation_ != operation) {
    return Fault::None;
  }
  if (failing_target_ && *failing_target_ != target) return Fault::None;
  // Only calls that passed both filters are counted. With the second write to AB1.GRP armed,
  // writes to AB0.GRP, AB1.GRP and AB1.GRP fail at the third. Testing for equality makes the fault
  // strike once, and the initial failing_call_ of 0 matches no call, as counting starts at 1.
  if (++calls_of_failing_kind_ != failing_call_) return Fault::None;
  // A short write is a fault of writes only: any other call it is aimed at goes through.
  if (short_write_) return operation == FakeOperation::Write ? Fault::ShortWrite : Fault::None;
  return Fault::Fail;
}

std::string FaultPlatform::TargetName(FileHandle file) const {
  if (file == StandardInput) return "<stdin>";
  if (file == StandardOutput) return "<stdout>";
  if (file == StandardError) return "<stderr>";
  auto open = open_files_.find(file);
  return open == open_files_.end() ? "<closed>" : open->second.name;
}

OpenResult FaultPlatform::Opened(OpenResult opened, std::string_view name, IoDirection direction) {
  // A failed open gives NoFile and leaves no entry. Assigning by handle replaces an old entry if
  // the host hands out the same handle again.
  if (opened.file != NoFile) open_files_[opened.file] = {std::string(name), direction};
  return opened;
}

OpenResult FaultPlatform::OpenForReading(std::string_view name) {
  // An injected failure returns before the host is asked, so nothing is opened or recorded.
  if (FaultOf(FakeOperation::Open, name) == Fault::Fail) {
    return FailedOpen(static_cast<HostError>(failing_error_), IoDirection::Reading, mapping_);
  }
  return Opened(host_.OpenForReading(name), name, IoDirection::Reading);
}

OpenResult FaultPlatform::CreateNewFile(std::string_view name) {
  if (FaultOf(FakeOperation::Create, name) == Fault::Fail) {
    return FailedOpen(static_cast<HostError>(failing_error_), IoDirection::Writing, mapping_);
  }
  return Opened(host_.CreateNewFile(name), name, IoDirection::Writing);
}

// A second create of the name, as the program sees it: it fails where a create of the
// name is made to fail.
OpenResult FaultPlatform::OpenExistingForWriting(std::string_view name) {
  // Counted as a Create: after CreateNewFile on the same name, this is the second one, and a fault
  // armed for the first has already been spent.
  if (FaultOf(FakeOperation::Create, name) == Fault::Fail) {
    return FailedOpen(static_cast<HostError>(failing_error_), IoDirection::Writing, mapping_);
  }
  return Opened(host_.OpenExistingForWriting(name), name, IoDirection::Writing);
}

IoResult FaultPlatform::Read(FileHandle file, std::span<char> into) {
  if (FaultOf(FakeOperation::Read, TargetName(file)) == Fault::Fail) {
    return FailedIo(0, static_cast<HostError>(failing_error_), IoDirection::Reading, mapping_);
  }
  return host_.Read(file, into);
}

IoResult FaultPlatform::Write(FileHandle file, std::span<const char> bytes) {
  Fault fault = FaultOf(FakeOperation::Write, TargetName(file));
  if (fault == Fault::Fail) {
    return FailedIo(0, static_cast<HostError>(failing_error_), IoDirection::Writing, mapping_);
  }
  std::size_t stored = bytes.size();
  if (fault == Fault::ShortWrite) {
    // Always less than was given, unless that was nothing: of 10 bytes, 5 are stored by default
    // and 9 if 20 were asked for; of 1 byte, none.
    stored = std::min(short_write_length_.value_or(bytes.size() / 2),
                      bytes.empty() ? 0 : bytes.size() - 1);
  }
  IoResult written = host_.Write(file, bytes.first(stored));
  if (file == StandardOutput) output_written_ += written.count;
  // The host really stores the shortened part, and if it fails in doing so, its own error is
  // returned instead of the armed one.
  if (written.error != 0 || fault != Fault::ShortWrite) return written;
  HostError error = failing_error_ != 0 ? static_cast<HostError>(failing_error_) : disk_full_;
  return FailedIo(stored, error, IoDirection::Writing, mapping_);
}

ErrorCode FaultPlatform::Close(FileHandle file) {
  // Direction and name are both taken from the entry before it is erased; otherwise the call would
  // be logged as made on "<closed>".
  auto open = open_files_.find(file);
  IoDirection direction = open != open_files_.end() ? open->second.direction : DirectionOf(file);
  Fault fault = FaultOf(FakeOperation::Close, TargetName(file));
  if (open != open_files_.end()) open_files_.erase(open);
  // The host closes the file even when a fault is due; only the reported result changes.
  ErrorCode closed = host_.Close(file);
  if (fault == Fault::Fail) return mapping_(static_cast<HostError>(failing_error_), direction);
  return closed;
}

// Unlike EmptyFile, the plain forwards from here on are neither logged nor counted, so they never
// shift which call fails.
bool FaultPlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  return host_.IsSameOpenFile(a, b);
}
FileIdentity FaultPlatform::IdentityOfOpen(FileHandle file) { return host_.IdentityOfOpen(file); }
FileIdentity FaultPlatform::IdentityOfName(std::string_view name) {
  return host_.IdentityOfName(name);
}
IoResult FaultPlatform::EmptyFile(FileHandle file) {
  if (FaultOf(FakeOperation::Empty, TargetName(file)) == Fault::Fail) {
    return FailedIo(0, static_cast<HostError>(failing_error_), IoDirection::Writing, mapping_);
  }
  return host_.EmptyFile(file);
}
bool FaultPlatform::IsStandardInput(FileHandle file) { return host_.IsStandardInput(file); }
bool FaultPlatform::FileExists(std::string_view name) { return host_.FileExists(name); }
bool FaultPlatform::IsTerminal(FileHandle file) { return host_.IsTerminal(file); }
void FaultPlatform::StartTypedList() { host_.StartTypedList(); }
void FaultPlatform::SetOutputEncoding(TextEncoding encoding) { host_.SetOutputEncoding(encoding); }
std::string_view FaultPlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  return host_.CodePage437Name(name, room);
}
bool FaultPlatform::ReadMayWait(FileHandle file) { return host_.ReadMayWait(file); }
const FileNameRules& FaultPlatform::NameRules() const { return host_.NameRules(); }

std::string_view FaultPlatform::LineEnd() const { return host_.LineEnd(); }

TextEncoding FaultPlatform::ShownEncoding() const { return host_.ShownEncoding(); }
std::int64_t FaultPlatform::MonotonicMilliseconds() { return host_.MonotonicMilliseconds(); }
FailureWords FaultPlatform::DescribeFailure(HostError host_error) const {
  return host_.DescribeFailure(host_error);
}
bool FaultPlatform::IsBrokenPipe(HostError host_error) const {
  return host_.IsBrokenPipe(host_error);
}
void FaultPlatform::WriteOnEndingSignal(const EndingOutput& ending) {
  host_.WriteOnEndingSignal(ending);
}
void FaultPlatform::EndProcess(int status) { host_.Exit(status); }

HostError FaultPlatform::ListFolder(std::string_view folder,
                                    bool (*each)(void* context, FolderEntry entry), void* context) {
  // ForEachFolderEntry takes a callable, so the function pointer and its context are joined in a
  // lambda that passes back the answer of `each`.
  return host_.ForEachFolderEntry(folder, [&](FolderEntry entry) { return each(context, entry); });
}

}  // namespace asc2grp
