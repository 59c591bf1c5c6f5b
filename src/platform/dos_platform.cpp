#include "platform/dos_platform.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/dos_calls.h"
#include "platform/dos_error.h"
#include "platform/dos_rules.h"
#include "platform/file_name_rules.h"
#include "platform/host_calls.h"
#include "platform_limits.h"

namespace asc2grp {
namespace {

// A name as DOS takes it: its characters and a NUL.
using DosPath = std::array<char, PathCapacity + 1>;

std::uint16_t DosHandleOf(FileHandle file) {
  if (file == StandardInput) return 0;
  if (file == StandardOutput) return 1;
  if (file == StandardError) return 2;
  // No handle DOS gives: every call on it fails as on a closed handle (6).
  if (file == NoFile) return 0xFFFF;
  return static_cast<std::uint16_t>(HostHandleOf(file));
}

// The host error of the DOS call that just failed: a failing device's is told by its own
// number, which the critical-error handler kept.
HostError FailureOf(const DosRegisters& call) {
  return HostErrorOfDosCall(call.ax, DosDeviceError());
}

// Puts `name` into `path` as DOS takes it. Returns 0, or the error of a name that cannot
// be a file's: an embedded NUL would cut it short (no such file), and a name too long for
// DOS leads nowhere (no such path).
HostError ToDosPath(std::string_view name, DosPath& path) {
  if (name.find('\0') != std::string_view::npos) return 2;
  if (name.size() >= path.size()) return 3;
  std::copy(name.begin(), name.end(), path.begin());
  path[name.size()] = '\0';
  return 0;
}

// What DOS says of the device or file open on `handle` (IOCTL, AX=4400h); false where it
// says nothing, for a handle that is not open.
constexpr std::uint16_t IsDevice = 0x80;
constexpr std::uint16_t IsConsoleInput = 0x01;
constexpr std::uint16_t IsConsoleOutput = 0x02;
bool DeviceInformation(std::uint16_t handle, std::uint16_t& information) {
  DosRegisters call{.ax = 0x4400, .bx = handle};
  if (CallDos(call)) return false;
  information = call.dx;
  return true;
}

bool IsConsoleHandle(std::uint16_t handle) {
  std::uint16_t information = 0;
  return DeviceInformation(handle, information) && (information & IsDevice) != 0 &&
         (information & (IsConsoleInput | IsConsoleOutput)) != 0;
}

// The canonical name of `path` (TRUENAME, INT 21h AH=60h): drive, full path, upper case.
bool CanonicalNameOf(const DosPath& path, std::array<char, 128>& name, std::uint8_t& length) {
  DosRegisters call{.ax = 0x6000, .si = OffsetOf(path.data()), .di = OffsetOf(name.data())};
  if (CallDos(call)) return false;
  auto end = std::find(name.begin(), name.end(), '\0');
  length = static_cast<std::uint8_t>(end - name.begin());
  return end != name.end();
}

// What CREATE NEW (AH=5Bh) says of a name that is taken.
constexpr HostError NameTaken = 80;
// What FindFirst and FindNext say when no name is left.
constexpr HostError NoMoreFiles = 18;

}  // namespace

DosPlatform::DosPlatform() : last_ticks_(TimerTicksSinceMidnight()) {}

OpenResult DosPlatform::Open(std::string_view name, IoDirection direction, std::uint16_t function,
                             std::uint16_t attributes) {
  DosPath path;
  if (HostError refused = ToDosPath(name, path); refused != 0) {
    return FailedOpen(refused, direction, DosErrorCode);
  }
  DosRegisters call{.ax = function, .cx = attributes, .dx = OffsetOf(path.data())};
  if (CallDos(call)) return FailedOpen(FailureOf(call), direction, DosErrorCode);
  const std::uint16_t handle = call.ax;
  auto free_place = std::find_if(open_names_.begin(), open_names_.end(),
                                 [](const CanonicalName& place) { return place.handle < 0; });
  if (free_place != open_names_.end() &&
      CanonicalNameOf(path, free_place->name, free_place->length)) {
    free_place->handle = static_cast<std::int16_t>(handle);
  }
  return {TaggedHandle(handle, direction), 0};
}

const DosPlatform::CanonicalName* DosPlatform::NameOf(FileHandle file) const {
  if (file == StandardInput || file == StandardOutput || file == StandardError || file == NoFile) {
    return nullptr;
  }
  const auto handle = static_cast<std::int16_t>(DosHandleOf(file));
  auto kept = std::find_if(open_names_.begin(), open_names_.end(),
                           [handle](const CanonicalName& place) { return place.handle == handle; });
  return kept == open_names_.end() ? nullptr : &*kept;
}

OpenResult DosPlatform::OpenForReading(std::string_view name) {
  return Open(name, IoDirection::Reading, 0x3D00, 0);
}

OpenResult DosPlatform::CreateNewFile(std::string_view name) {
  OpenResult created = Open(name, IoDirection::Writing, 0x5B00, 0);
  if (created.error != 0 && created.host_error == NameTaken) return {.name_taken = true};
  return created;
}

OpenResult DosPlatform::OpenExistingForWriting(std::string_view name) {
  OpenResult opened = Open(name, IoDirection::Writing, 0x3D01, 0);
  // Gone since it was found taken: made anew.
  if (opened.error != 0 && opened.host_error == 2) {
    opened = Open(name, IoDirection::Writing, 0x3C00, 0);
  }
  return opened;
}

bool DosPlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  const CanonicalName* first = NameOf(a);
  const CanonicalName* second = NameOf(b);
  return first != nullptr && second != nullptr && first->View() == second->View();
}

FileIdentity DosPlatform::IdentityOfOpen(FileHandle file) {
  const CanonicalName* kept = NameOf(file);
  return kept == nullptr ? FileIdentity{} : IdentityOfCanonicalName(kept->View());
}

FileIdentity DosPlatform::IdentityOfName(std::string_view name) {
  DosPath path;
  std::array<char, 128> canonical;
  std::uint8_t length = 0;
  if (ToDosPath(name, path) != 0 || !CanonicalNameOf(path, canonical, length)) return {};
  return IdentityOfCanonicalName({canonical.data(), length});
}

IoResult DosPlatform::EmptyFile(FileHandle file) {
  const std::uint16_t handle = DosHandleOf(file);
  std::uint16_t information = 0;
  // A device is written as it is; a file just opened is at its start, where a write of
  // no bytes cuts it off.
  if (DeviceInformation(handle, information) && (information & IsDevice) != 0) return {};
  DosRegisters call{.ax = 0x4000, .bx = handle, .cx = 0};
  if (CallDos(call)) return FailedIo(0, FailureOf(call), IoDirection::Writing, DosErrorCode);
  return {};
}

// DOS cannot tell which file standard input was redirected from; the console it can tell,
// by the device it is.
bool DosPlatform::IsStandardInput(FileHandle file) {
  return IsConsoleHandle(DosHandleOf(file)) && IsConsoleHandle(0);
}

bool DosPlatform::FileExists(std::string_view name) {
  DosPath path;
  if (ToDosPath(name, path) != 0) return false;
  DosRegisters call{.ax = 0x4300, .dx = OffsetOf(path.data())};
  return !CallDos(call);
}

IoResult DosPlatform::Read(FileHandle file, std::span<char> into) {
  DosRegisters call{.ax = 0x3F00,
                    .bx = DosHandleOf(file),
                    .cx = static_cast<std::uint16_t>(std::min<std::size_t>(into.size(), 0xFFFF)),
                    .dx = OffsetOf(into.data())};
  if (CallDos(call)) return FailedIo(0, FailureOf(call), IoDirection::Reading, DosErrorCode);
  return {call.ax, 0, 0};
}

IoResult DosPlatform::Write(FileHandle file, std::span<const char> bytes) {
  const std::uint16_t handle = DosHandleOf(file);
  // DOS stores fewer bytes than it was given only when the disk is full; the next call
  // then stores none, which is the short write.
  return WriteAll(bytes, DosDiskFull, DosErrorCode, [handle](std::span<const char> rest) {
    DosRegisters call{.ax = 0x4000,
                      .bx = handle,
                      .cx = static_cast<std::uint16_t>(std::min<std::size_t>(rest.size(), 0xFFFF)),
                      .dx = OffsetOf(rest.data())};
    if (CallDos(call)) return HostWrite{0, FailureOf(call)};
    return HostWrite{call.ax, 0};
  });
}

ErrorCode DosPlatform::Close(FileHandle file) {
  const std::uint16_t handle = DosHandleOf(file);
  for (CanonicalName& place : open_names_) {
    if (place.handle == static_cast<std::int16_t>(handle)) place.handle = -1;
  }
  DosRegisters call{.ax = 0x3E00, .bx = handle};
  if (CallDos(call)) return DosErrorCode(FailureOf(call), DirectionOf(file));
  return 0;
}

bool DosPlatform::IsTerminal(FileHandle file) { return IsConsoleHandle(DosHandleOf(file)); }

// The DOS console types a list as the converter reads it already: Enter gives CR LF, and
// Ctrl-Z, then Enter, ends it.
void DosPlatform::StartTypedList() {}

// The console shows the bytes themselves, as code page 437 characters, whatever they are.
void DosPlatform::SetOutputEncoding(TextEncoding) {}

std::string_view DosPlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  return name.substr(0, room.size());
}

bool DosPlatform::ReadMayWait(FileHandle file) {
  std::uint16_t information = 0;
  return DeviceInformation(DosHandleOf(file), information) && (information & IsDevice) != 0;
}

// DOS reads a name as Windows does where it matters here: the backslash and ":" lead
// elsewhere, and CON, PRN, AUX, NUL and the ports are devices whatever follows a dot.
const FileNameRules& DosPlatform::NameRules() const { return WindowsFileNameRules; }

std::string_view DosPlatform::LineEnd() const { return "\r\n"; }

// The console's characters are code page 437's: a group file's bytes show as they are.
TextEncoding DosPlatform::ShownEncoding() const { return TextEncoding::CodePage437; }

std::int64_t DosPlatform::MonotonicMilliseconds() {
  // The BIOS counts 1,573,040 ticks a day, 55 ms each, from midnight.
  constexpr std::int64_t TicksADay = 0x1800B0;
  const std::uint32_t ticks = TimerTicksSinceMidnight();
  if (ticks < last_ticks_) ++days_;
  last_ticks_ = ticks;
  return (days_ * TicksADay + ticks) * 55;
}

FailureWords DosPlatform::DescribeFailure(HostError host_error) const {
  return DosFailureWords(host_error);
}

// DOS has no pipes: standard output is a file or a device.
bool DosPlatform::IsBrokenPipe(HostError) const { return false; }

void DosPlatform::EndProcess(int status) { EndDosProcess(status); }

HostError DosPlatform::ListFolder(std::string_view folder,
                                  bool (*each)(void* context, FolderEntry entry), void* context) {
  // The folder's every name, folders and hidden files among them; the caller matches.
  constexpr std::string_view EveryName = "*.*";
  constexpr std::uint16_t FoldersAndHidden = 0x16;
  constexpr std::uint16_t FolderAttribute = 0x10;
  DosPath pattern;
  if (folder.size() + EveryName.size() >= pattern.size() ||
      folder.find('\0') != std::string_view::npos) {
    return 3;
  }
  auto end = std::copy(folder.begin(), folder.end(), pattern.begin());
  end = std::copy(EveryName.begin(), EveryName.end(), end);
  *end = '\0';
  // What FindFirst and FindNext fill in, where the program says (the disk transfer area):
  // the name, NUL-terminated, at offset 1Eh, its attributes at 15h.
  std::array<char, 43> found{};
  DosRegisters set_area{.ax = 0x1A00, .dx = OffsetOf(found.data())};
  (void)CallDos(set_area);
  DosRegisters call{.ax = 0x4E00, .cx = FoldersAndHidden, .dx = OffsetOf(pattern.data())};
  for (bool failed = CallDos(call); !failed; failed = CallDos(call)) {
    std::string_view name(found.data() + 0x1E);
    FolderEntry entry{name, (static_cast<unsigned char>(found[0x15]) & FolderAttribute) != 0};
    if (!each(context, entry)) return 0;
    call = {.ax = 0x4F00};
  }
  // An empty folder, or a root folder's, has no name at all for FindFirst to find.
  const HostError failure = FailureOf(call);
  return failure == NoMoreFiles || failure == 2 ? 0 : failure;
}

}  // namespace asc2grp
