#include "platform/windows_platform.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/windows_error.h"
#include "text/code_page_437.h"
#include "text/utf8.h"

namespace asc2grp {
namespace {

// The longest path the wide API takes, with its terminating NUL.
using WidePath = std::array<wchar_t, 32768>;

FileHandle HandleOf(HANDLE handle, IoDirection direction) {
  // Win32 handles are multiples of four: the lowest bit is free to say the direction.
  return FileHandle{reinterpret_cast<std::intptr_t>(handle) |
                    (direction == IoDirection::Writing ? 1 : 0)};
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
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file) & ~std::intptr_t{1});
}

IoDirection DirectionOf(FileHandle file) {
  if (file == StandardInput) return IoDirection::Reading;
  if (file == StandardOutput || file == StandardError) return IoDirection::Writing;
  return (static_cast<std::intptr_t>(file) & 1) != 0 ? IoDirection::Writing : IoDirection::Reading;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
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

// How much of `piece` ends on a whole UTF-8 character: all of it, or up to the start of a
// character whose last bytes are still to come.
std::size_t WholeUtf8Length(std::span<const char> piece) {
  std::size_t lead = piece.size();
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    auto byte = static_cast<unsigned char>(piece[--lead]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: the lead is further back
    std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return piece.size() - lead >= needed ? piece.size() : lead;
  }
  return piece.size();  // no lead within reach: not UTF-8 at all, handed on as it is
}

}  // namespace

WindowsPlatform::WindowsPlatform(TextEncoding encoding)
    : encoding_(encoding), output_encoding_(encoding) {
  // A failing device must come back to the program as an error, never as a dialog box.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

ErrorCode WindowsPlatform::Failed(std::uint32_t error, IoDirection direction) {
  last_failure_ = error;
  return DosErrorFromWin32(error, direction);
}

OpenResult WindowsPlatform::Open(std::string_view name, IoDirection direction) {
  WidePath path;
  if (DWORD refused = ToWidePath(name, encoding_, path); refused != ERROR_SUCCESS) {
    return {NoFile, Failed(refused, direction)};
  }
  const bool writing = direction == IoDirection::Writing;
  // An existing group file is emptied: CREATE_ALWAYS truncates it. A folder cannot be
  // opened as a file at all, which is the access denied that the list and a group file
  // in a folder's place must give.
  HANDLE handle =
      ::CreateFileW(path.data(), writing ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | (writing ? 0 : FILE_SHARE_WRITE), nullptr,
                    writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {NoFile, Failed(::GetLastError(), direction)};
  return {HandleOf(handle, direction), 0};
}

OpenResult WindowsPlatform::OpenForReading(std::string_view name) {
  return Open(name, IoDirection::Reading);
}

OpenResult WindowsPlatform::CreateTruncated(std::string_view name) {
  return Open(name, IoDirection::Writing);
}

IoResult WindowsPlatform::ReadFromConsole(void* console, std::span<char> into) {
  // The console hands over what was typed as UTF-16; the program takes code page 437, so
  // a character it lacks arrives as a question mark.
  std::array<wchar_t, 4096> typed;
  DWORD wanted = static_cast<DWORD>(std::min(into.size(), typed.size()));
  DWORD count = 0;
  if (!::ReadConsoleW(console, typed.data(), wanted, &count, nullptr)) {
    return {0, Failed(::GetLastError(), IoDirection::Reading)};
  }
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
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
    return {0, Failed(error, IoDirection::Reading)};
  }
  return {count, 0};
}

IoResult WindowsPlatform::WriteToConsole(void* console, std::span<const char> bytes,
                                         TextEncoding encoding) {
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
      std::size_t kept = unfinished_length_;
      std::copy_n(unfinished_.begin(), kept, piece.begin());
      taken = std::min(bytes.size() - done, piece.size() - kept);
      std::copy_n(bytes.data() + done, taken, piece.begin() + static_cast<std::ptrdiff_t>(kept));
      std::size_t whole = kept + taken;
      std::size_t end = WholeUtf8Length({piece.data(), whole});
      unfinished_length_ = whole - end;
      std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(end), unfinished_length_,
                  unfinished_.begin());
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
        return {done, Failed(::GetLastError(), IoDirection::Writing)};
      }
      written += count;
    }
    done += taken;
  }
  return {done, 0};
}

IoResult WindowsPlatform::Write(FileHandle file, std::span<const char> bytes) {
  HANDLE handle = Win32HandleOf(file);
  if ((file == StandardOutput || file == StandardError) && IsConsole(handle)) {
    return WriteToConsole(handle, bytes, file == StandardOutput ? output_encoding_ : encoding_);
  }
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    DWORD count = 0;
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - stored, 1u << 30));
    if (!::WriteFile(handle, bytes.data() + stored, wanted, &count, nullptr)) {
      return {stored, Failed(::GetLastError(), IoDirection::Writing)};
    }
    // A device that takes nothing and says nothing is full.
    if (count == 0) return {stored, Failed(ERROR_DISK_FULL, IoDirection::Writing)};
    stored += count;
  }
  return {stored, 0};
}

ErrorCode WindowsPlatform::Close(FileHandle file) {
  if (!::CloseHandle(Win32HandleOf(file))) return Failed(::GetLastError(), DirectionOf(file));
  return 0;
}

bool WindowsPlatform::IsTerminal(FileHandle file) { return IsConsole(Win32HandleOf(file)); }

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

std::int64_t WindowsPlatform::MonotonicMilliseconds() {
  return static_cast<std::int64_t>(::GetTickCount64());
}

std::string_view WindowsPlatform::LastFailureReason() const {
  // In the system's own language, in UTF-8 as the viewer writes its messages.
  std::array<wchar_t, 256> wide;
  DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       last_failure_, 0, wide.data(), static_cast<DWORD>(wide.size()), nullptr);
  int converted =
      length == 0
          ? 0
          : ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), reason_.data(),
                                  static_cast<int>(reason_.size()), nullptr, nullptr);
  std::string_view text(reason_.data(), converted > 0 ? static_cast<std::size_t>(converted) : 0);
  // The system's sentence ends in a line end, which the caller's own line brings.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  if (text.empty()) return "unknown error";
  return text;
}

void WindowsPlatform::EndProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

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

}  // namespace asc2grp
