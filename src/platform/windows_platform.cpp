#include "platform/windows_platform.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string_view>

#include "platform/file_name_rules.h"
#include "platform/host_calls.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "platform/windows_error.h"
#include "text/code_page_437.h"
#include "text/utf8.h"

namespace asc2grp {
namespace {

// The longest path the wide API takes, with its terminating NUL.
using WidePath = std::array<wchar_t, 32768>;

FileHandle HandleOf(HANDLE handle, IoDirection direction) {
  return TaggedHandle(reinterpret_cast<std::intptr_t>(handle), direction);
}

HANDLE StandardHandle(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  // A process started without the stream has none: its reads and writes fail as on a
  // closed handle.
  if (handle == nullptr) ::SetLastError(ERROR_INVALID_HANDLE);
  return handle == nullptr ? INVALID_HANDLE_VALUE : handle;
}

HANDLE Win32HandleOf(FileHandle file) {
  if (file == StandardInput) return StandardHandle(STD_INPUT_HANDLE);
  if (file == StandardOutput) return StandardHandle(STD_OUTPUT_HANDLE);
  if (file == StandardError) return StandardHandle(STD_ERROR_HANDLE);
  if (file == NoFile) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(HostHandleOf(file));
}

// The Win32 code of the call that just failed, as the host error a result carries.
HostError LastHostError() { return static_cast<HostError>(::GetLastError()); }

// What CREATE_NEW says of a name that is taken.
constexpr DWORD ErrorFileExists = 80;
constexpr DWORD ErrorAlreadyExists = 183;

// What tells one file from every other: its volume, its number on the volume, and when it
// was made.
struct HandleIdentity {
  FILE_ID_INFO id{};
  LARGE_INTEGER created{};
};

bool IdentityOf(HANDLE handle, HandleIdentity& identity) {
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(handle, FileIdInfo, &identity.id, sizeof identity.id) ||
      !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    return false;
  }
  identity.created = basic.CreationTime;
  return true;
}

// The path the system opened `handle` by; empty when it cannot tell.
std::wstring_view FinalPathOf(HANDLE handle, WidePath& path) {
  DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED);
  if (length == 0 || length >= path.size()) return {};
  return {path.data(), length};
}

// True when `handle` is open on the very file `kept` is, whatever name, case of it or link
// reached it.
bool IsFileOf(HANDLE handle, HANDLE kept) {
  if (kept == INVALID_HANDLE_VALUE) return false;
  HandleIdentity file, kept_file;
  if (IdentityOf(handle, file) && IdentityOf(kept, kept_file)) {
    if (std::memcmp(&file.id.FileId, &kept_file.id.FileId, sizeof file.id.FileId) != 0) {
      return false;
    }
    if (file.id.VolumeSerialNumber == kept_file.id.VolumeSerialNumber) return true;
    // A standard stream the process was started with may not know its volume (0): the
    // time the file was made then tells it from a file of the same number on another
    // volume.
    return (file.id.VolumeSerialNumber == 0 || kept_file.id.VolumeSerialNumber == 0) &&
           file.created.QuadPart == kept_file.created.QuadPart;
  }
  // A file system without those ids (FAT, exFAT, some shares) still numbers its files.
  BY_HANDLE_FILE_INFORMATION numbered{}, kept_numbered{};
  if (::GetFileInformationByHandle(handle, &numbered) &&
      ::GetFileInformationByHandle(kept, &kept_numbered)) {
    return numbered.dwVolumeSerialNumber == kept_numbered.dwVolumeSerialNumber &&
           numbered.nFileIndexHigh == kept_numbered.nFileIndexHigh &&
           numbered.nFileIndexLow == kept_numbered.nFileIndexLow;
  }
  // Else the paths the system opened them by tell, without regard to case.
  WidePath path, kept_path;
  std::wstring_view shown = FinalPathOf(handle, path), kept_shown = FinalPathOf(kept, kept_path);
  return !shown.empty() &&
         ::CompareStringOrdinal(shown.data(), static_cast<int>(shown.size()), kept_shown.data(),
                                static_cast<int>(kept_shown.size()), TRUE) == CSTR_EQUAL;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// The volume and number of the file open on `handle`, as the file system gives them; unknown
// where it numbers no files.
FileIdentity NumberedIdentityOf(HANDLE handle) {
  FILE_ID_INFO id{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId.Identifier);
    std::memcpy(halves, id.FileId.Identifier, sizeof halves);
    return {.known = true,
            .volume = id.VolumeSerialNumber,
            .number_high = halves[1],
            .number = halves[0]};
  }
  BY_HANDLE_FILE_INFORMATION numbered{};
  if (::GetFileInformationByHandle(handle, &numbered)) {
    return {.known = true,
            .volume = numbered.dwVolumeSerialNumber,
            .number_high = 0,
            .number = (static_cast<std::uint64_t>(numbered.nFileIndexHigh) << 32) |
                      numbered.nFileIndexLow};
  }
  return {};
}

// The name in UTF-16, from code page 437 bytes or UTF-8. Returns the Win32 error for a
// name that cannot be one: an embedded NUL is no such file, a name too long no such path.
DWORD ToWidePath(std::string_view name, TextEncoding encoding, WidePath& path) {
  if (name.find('\0') != std::string_view::npos) return ERROR_FILE_NOT_FOUND;
  if (name.size() >= path.size()) return ERROR_PATH_NOT_FOUND;
  std::size_t length = 0;
  if (encoding == TextEncoding::CodePage437) {
    for (char c : name) path[length++] = static_cast<wchar_t>(UnicodeOfCodePage437(c));
  } else if (!name.empty()) {
    int converted = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                          static_cast<int>(name.size()), path.data(),
                                          static_cast<int>(path.size() - 1));
    if (converted <= 0) return ERROR_INVALID_NAME;
    length = static_cast<std::size_t>(converted);
  }
  path[length] = L'\0';
  return ERROR_SUCCESS;
}

// `wide`, a name the system gave, in code page 437 bytes ("?" for a character code page
// 437 lacks) or UTF-8, in `room`. Returns its length; 0 when it does not fit.
std::size_t NameFromWide(std::wstring_view wide, TextEncoding encoding, std::span<char> room) {
  if (wide.empty()) return 0;
  if (encoding == TextEncoding::CodePage437) {
    if (wide.size() > room.size()) return 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
      int byte = CodePage437OfUnicode(wide[i]);
      room[i] = static_cast<char>(byte < 0 ? '?' : byte);
    }
    return wide.size();
  }
  int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                     room.data(), static_cast<int>(room.size()), nullptr, nullptr);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// What Ctrl-C, Ctrl-Break and the closing of the console write before the process ends,
// the platform that writes it, and the program's own thread, held still meanwhile.
EndingOutput ending_output;
Platform* ending_platform = nullptr;
HANDLE program_thread = nullptr;
// One of them is being handled: a second one ends the process at once, as a writing that
// waits for a reader that never comes must not keep it.
std::atomic<bool> ending{false};

// The system calls this in a thread of its own, while the program goes on. The program is
// held where it is first, so that nothing it stores later is written, and nothing it has
// written already is written again. Returning FALSE hands the event on to the system's
// own handler, which ends the process with the status it always had.
BOOL WINAPI WriteOutAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  if (ending.exchange(true)) return FALSE;
  ::SuspendThread(program_thread);
  // Suspending only asks for the thread to stop; reading its registers waits until it has.
  CONTEXT registers{};
  registers.ContextFlags = CONTEXT_CONTROL;
  (void)::GetThreadContext(program_thread, &registers);
  const std::size_t length = ending_output.output_length->load(std::memory_order_acquire);
  (void)ending_platform->Write(StandardOutput, {ending_output.output, length});
  if (const StoredLine* line = ending_output.last_line->load(std::memory_order_acquire)) {
    const std::string_view lead = ending_output.line_lead;
    if (!lead.empty()) (void)ending_platform->Write(StandardError, {lead.data(), lead.size()});
    (void)ending_platform->Write(StandardError, {line->bytes.data(), line->length});
  }
  return FALSE;
}

}  // namespace

void WindowsPlatform::WriteOnEndingSignal(const EndingOutput& ending_with) {
  HANDLE process = ::GetCurrentProcess();
  if (!::DuplicateHandle(process, ::GetCurrentThread(), process, &program_thread,
                         THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0)) {
    return;  // the program could not be held still: the events end it as before
  }
  ending_output = ending_with;
  ending_platform = this;
  ::SetConsoleCtrlHandler(WriteOutAndEnd, TRUE);
}

WindowsPlatform::WindowsPlatform(TextEncoding encoding)
    : encoding_(encoding), output_encoding_(encoding) {
  // A failing device must come back to the program as an error, never as a dialog box.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

OpenResult WindowsPlatform::Open(std::string_view name, IoDirection direction,
                                 std::uint32_t disposition) {
  WidePath path;
  if (DWORD refused = ToWidePath(name, encoding_, path); refused != ERROR_SUCCESS) {
    return FailedOpen(refused, direction, DosErrorFromWin32);
  }
  const bool writing = direction == IoDirection::Writing;
  // A folder cannot be opened as a file at all, which is the access denied that the list
  // and a group file in a folder's place must give.
  HANDLE handle = ::CreateFileW(path.data(), writing ? GENERIC_WRITE : GENERIC_READ,
                                FILE_SHARE_READ | (writing ? 0 : FILE_SHARE_WRITE), nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return FailedOpen(LastHostError(), direction, DosErrorFromWin32);
  return {HandleOf(handle, direction), 0};
}

OpenResult WindowsPlatform::OpenForReading(std::string_view name) {
  return Open(name, IoDirection::Reading, OPEN_EXISTING);
}

FileIdentity WindowsPlatform::IdentityOfName(std::string_view name) {
  WidePath path;
  if (ToWidePath(name, encoding_, path) != ERROR_SUCCESS) return {};
  // Opened to be looked at only: no right to its bytes is asked, and nobody is kept out.
  HANDLE handle =
      ::CreateFileW(path.data(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  FileIdentity identity = NumberedIdentityOf(handle);
  ::CloseHandle(handle);
  return identity;
}

OpenResult WindowsPlatform::CreateNewFile(std::string_view name) {
  OpenResult created = Open(name, IoDirection::Writing, CREATE_NEW);
  // Taken under this name or another case of it.
  if (created.error != 0 &&
      (created.host_error == ErrorFileExists || created.host_error == ErrorAlreadyExists)) {
    return {.name_taken = true};
  }
  return created;
}

OpenResult WindowsPlatform::OpenExistingForWriting(std::string_view name) {
  OpenResult opened = Open(name, IoDirection::Writing, OPEN_EXISTING);
  if (opened.error != 0 && opened.host_error == ERROR_FILE_NOT_FOUND) {
    opened = Open(name, IoDirection::Writing, OPEN_ALWAYS);
  }
  return opened;
}

bool WindowsPlatform::IsSameOpenFile(FileHandle a, FileHandle b) {
  return a != NoFile && b != NoFile && IsFileOf(Win32HandleOf(a), Win32HandleOf(b));
}

FileIdentity WindowsPlatform::IdentityOfOpen(FileHandle file) {
  return file == NoFile ? FileIdentity{} : NumberedIdentityOf(Win32HandleOf(file));
}

IoResult WindowsPlatform::EmptyFile(FileHandle file) {
  HANDLE handle = Win32HandleOf(file);
  // Only a file on a disk holds bytes to empty; a device or a pipe is written as it is.
  if (::GetFileType(handle) == FILE_TYPE_DISK && !::SetEndOfFile(handle)) {
    return FailedIo(0, LastHostError(), IoDirection::Writing, DosErrorFromWin32);
  }
  return {};
}

IoResult WindowsPlatform::ReadFromConsole(void* console, std::span<char> into) {
  // The console hands over what was typed as UTF-16; the program takes code page 437, so
  // a character it lacks arrives as a question mark.
  std::array<wchar_t, 4096> typed;
  DWORD wanted = static_cast<DWORD>(std::min(into.size(), typed.size()));
  DWORD count = 0;
  do {
    ::SetLastError(0);
    if (!::ReadConsoleW(console, typed.data(), wanted, &count, nullptr)) {
      return FailedIo(0, LastHostError(), IoDirection::Reading, DosErrorFromWin32);
    }
  } while (IsConsoleReadCutWin32(count, ::GetLastError()));
  for (DWORD i = 0; i < count; ++i) {
    int byte = CodePage437OfUnicode(typed[i]);
    into[i] = static_cast<char>(byte < 0 ? '?' : byte);
  }
  // Ctrl-Z typed at the start of a line is the end of the input, as on a DOS console.
  if (count > 0 && typed[0] == 0x1A) return {0, 0};
  return {count, 0};
}

IoResult WindowsPlatform::Read(FileHandle file, std::span<char> into) {
  HANDLE handle = Win32HandleOf(file);
  if (file == StandardInput && IsConsole(handle)) return ReadFromConsole(handle, into);
  DWORD count = 0;
  DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
  if (!::ReadFile(handle, into.data(), wanted, &count, nullptr)) {
    DWORD error = ::GetLastError();
    // A pipe whose writer has gone is at its end, as on POSIX.
    if (IsEndOfInputWin32(error)) return {0, 0};
    return FailedIo(0, error, IoDirection::Reading, DosErrorFromWin32);
  }
  return {count, 0};
}

IoResult WindowsPlatform::WriteToConsole(void* console, std::span<const char> bytes,
                                         TextEncoding encoding, UnfinishedCharacter& unfinished) {
  std::array<wchar_t, 4096> wide;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t taken = 0, length = 0;
    if (encoding == TextEncoding::CodePage437) {
      taken = std::min(bytes.size() - done, wide.size());
      for (std::size_t i = 0; i < taken; ++i) {
        wide[i] = static_cast<wchar_t>(UnicodeOfCodePage437(bytes[done + i]));
      }
      length = taken;
    } else {
      // UTF-8, in pieces that end on a whole character; a character cut by the end of
      // these bytes waits for the next write.
      std::array<char, 2048> piece;
      std::size_t kept = unfinished.length;
      std::copy_n(unfinished.bytes.begin(), kept, piece.begin());
      taken = std::min(bytes.size() - done, piece.size() - kept);
      std::copy_n(bytes.data() + done, taken, piece.begin() + static_cast<std::ptrdiff_t>(kept));
      std::size_t whole = kept + taken;
      std::size_t end = WholeUtf8Length({piece.data(), whole});
      unfinished.length = whole - end;
      std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(end), unfinished.length,
                  unfinished.bytes.begin());
      int converted = end == 0
                          ? 0
                          : ::MultiByteToWideChar(CP_UTF8, 0, piece.data(), static_cast<int>(end),
                                                  wide.data(), static_cast<int>(wide.size()));
      length = converted > 0 ? static_cast<std::size_t>(converted) : 0;
    }
    for (std::size_t written = 0; written < length;) {
      DWORD count = 0;
      if (!::WriteConsoleW(console, wide.data() + written, static_cast<DWORD>(length - written),
                           &count, nullptr)) {
        return FailedIo(done, LastHostError(), IoDirection::Writing, DosErrorFromWin32);
      }
      written += count;
    }
    done += taken;
  }
  return {done, 0};
}

IoResult WindowsPlatform::Write(FileHandle file, std::span<const char> bytes) {
  HANDLE handle = Win32HandleOf(file);
  // Standard error carries the programs' own lines, UTF-8 for either program: the
  // converter's hints and refusals show the names it makes in code page 437 so.
  if (file == StandardOutput && IsConsole(handle)) {
    return WriteToConsole(handle, bytes, output_encoding_, unfinished_output_);
  }
  if (file == StandardError && IsConsole(handle)) {
    return WriteToConsole(handle, bytes, TextEncoding::Utf8, unfinished_error_);
  }
  return WriteAll(bytes, ERROR_DISK_FULL, DosErrorFromWin32, [handle](std::span<const char> rest) {
    DWORD count = 0;
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
    if (!::WriteFile(handle, rest.data(), wanted, &count, nullptr)) {
      return HostWrite{0, LastHostError()};
    }
    return HostWrite{count, 0};
  });
}

ErrorCode WindowsPlatform::Close(FileHandle file) {
  if (!::CloseHandle(Win32HandleOf(file))) {
    return DosErrorFromWin32(LastHostError(), DirectionOf(file));
  }
  return 0;
}

bool WindowsPlatform::IsTerminal(FileHandle file) { return IsConsole(Win32HandleOf(file)); }

bool WindowsPlatform::IsStandardInput(FileHandle file) {
  // CON opened for reading is the console's input, which has no file number.
  if (IsConsole(Win32HandleOf(file)) && IsConsole(Win32HandleOf(StandardInput))) return true;
  return IsSameOpenFile(file, StandardInput);
}

bool WindowsPlatform::FileExists(std::string_view name) {
  WidePath path;
  return ToWidePath(name, encoding_, path) == ERROR_SUCCESS &&
         ::GetFileAttributesW(path.data()) != INVALID_FILE_ATTRIBUTES;
}

// The console types a list as the DOS console did already: Enter gives CR LF, and Ctrl-Z
// at the start of a line is the end of the input (ReadFromConsole).
void WindowsPlatform::StartTypedList() {}

void WindowsPlatform::SetOutputEncoding(TextEncoding encoding) { output_encoding_ = encoding; }

std::string_view WindowsPlatform::CodePage437Name(std::string_view name, std::span<char> room) {
  if (encoding_ == TextEncoding::CodePage437) return name.substr(0, room.size());
  std::size_t length = 0;
  while (!name.empty() && length < room.size()) {
    Utf8Character character = DecodeUtf8(name);
    int byte = character.length == 0 ? -1 : CodePage437OfUnicode(character.code);
    room[length++] = static_cast<char>(byte < 0 ? '?' : byte);
    name.remove_prefix(std::max<std::size_t>(character.length, 1));
  }
  return {room.data(), length};
}

bool WindowsPlatform::ReadMayWait(FileHandle file) {
  return ::GetFileType(Win32HandleOf(file)) != FILE_TYPE_DISK;
}

// The console shows LF as a line end, and the programs write the same bytes on every
// host that has no need of CR LF.
std::string_view WindowsPlatform::LineEnd() const { return "\n"; }

TextEncoding WindowsPlatform::ShownEncoding() const { return TextEncoding::Utf8; }

const FileNameRules& WindowsPlatform::NameRules() const { return WindowsFileNameRules; }

std::int64_t WindowsPlatform::MonotonicMilliseconds() {
  return static_cast<std::int64_t>(::GetTickCount64());
}

FailureWords WindowsPlatform::DescribeFailure(HostError host_error) const {
  // In the system's own language, in UTF-8 as the viewer writes its messages.
  std::array<wchar_t, 1024> wide;
  std::array<char, 4096> reason;
  DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       host_error, 0, wide.data(), static_cast<DWORD>(wide.size()), nullptr);
  int converted =
      length == 0
          ? 0
          : ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), reason.data(),
                                  static_cast<int>(reason.size()), nullptr, nullptr);
  std::string_view text(reason.data(), converted > 0 ? static_cast<std::size_t>(converted) : 0);
  // The system's sentence ends in a line end, which the caller's own line brings.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  if (text.empty()) return FailureWords("unknown error");
  // A longer text is cut where a character starts, so that the words stay UTF-8.
  if (text.size() > FailureWords::Capacity) {
    text = text.substr(0, WholeUtf8Length(text.substr(0, FailureWords::Capacity)));
  }
  return FailureWords(text);
}

bool WindowsPlatform::IsBrokenPipe(HostError host_error) const {
  return IsBrokenPipeWin32(host_error);
}

void WindowsPlatform::EndProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

HostError WindowsPlatform::ListFolder(std::string_view folder,
                                      bool (*each)(void* context, FolderEntry entry),
                                      void* context) {
  WidePath path;
  if (DWORD refused = ToWidePath(folder, encoding_, path); refused != ERROR_SUCCESS) {
    return refused;
  }
  std::size_t length = std::wstring_view(path.data()).size();
  if (length + 1 >= path.size()) return ERROR_PATH_NOT_FOUND;
  path[length] = L'*';
  path[length + 1] = L'\0';
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(path.data(), &found);
  if (search == INVALID_HANDLE_VALUE) return LastHostError();
  // A found name is at most MAX_PATH characters of three bytes each.
  std::array<char, 3 * MAX_PATH> name;
  do {
    std::size_t name_length = NameFromWide(found.cFileName, encoding_, name);
    if (name_length == 0) continue;
    FolderEntry entry{{name.data(), name_length},
                      (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    if (!each(context, entry)) break;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return ERROR_SUCCESS;
}

bool Utf8Arguments(int argc, wchar_t** argv, std::span<const char*> arguments, std::span<char> text,
                   std::size_t& count) {
  std::size_t used = 0;
  count = 0;
  for (int i = 1; i < argc; ++i) {
    if (count == arguments.size()) return false;
    int length = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data() + used,
                                       static_cast<int>(text.size() - used), nullptr, nullptr);
    if (length <= 0) return false;
    arguments[count++] = text.data() + used;
    used += static_cast<std::size_t>(length);
  }
  return true;
}

void RunWithUtf8Arguments(Platform& platform, std::string_view program, int argc, wchar_t** argv,
                          void (*run)(Platform&, std::span<const char* const>)) {
  // Room for the longest command line Windows takes, however it is spelled.
  std::array<char, 4 * 32768> text;
  std::array<const char*, 16384> arguments;
  std::size_t count = 0;
  if (!Utf8Arguments(argc, argv, arguments, text, count)) {
    WriteToStandardError(platform, {program, ": the command line cannot be read\n"});
    platform.Exit(UsageErrorStatus);
  }
  run(platform, std::span<const char* const>(arguments.data(), count));
  platform.Exit(UsageErrorStatus);  // not reached: `run` ends the process itself
}

}  // namespace asc2grp
