#include <span>

#include "grpview/grpview.h"

#if defined(_WIN32)
#include <windows.h>

#include <array>
#include <cstddef>

#include "platform/windows_platform.h"

// The names as typed, from the wide command line, in UTF-8: the viewer's own encoding.
// The longest command line Windows takes fits, however its characters are spelled.
int wmain(int argc, wchar_t** argv) {
  static std::array<char, 4 * 32768> names;
  static std::array<const char*, 16384> arguments;
  std::size_t used = 0, count = 0;
  for (int i = 1; i < argc && count < arguments.size(); ++i) {
    int length = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, names.data() + used,
                                       static_cast<int>(names.size() - used), nullptr, nullptr);
    if (length <= 0) break;
    arguments[count++] = names.data() + used;
    used += static_cast<std::size_t>(length);
  }
  asc2grp::WindowsPlatform platform(asc2grp::TextEncoding::Utf8);
  asc2grp::RunGroupView(platform, std::span<const char* const>(arguments.data(), count));
}

#else
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  asc2grp::PosixPlatform platform;
  asc2grp::RunGroupView(platform, std::span<const char* const>(argv + 1, argv + argc));
}
#endif
