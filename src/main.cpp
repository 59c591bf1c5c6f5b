#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "conversion/command_line.h"
#if defined(_WIN32)
#include "platform/windows_platform.h"
#else
#include "platform/posix_platform.h"
#endif

int main(int argc, char** argv) {
  // More arguments than these are refused all the same; only the first two are looked at.
  std::array<std::string_view, 2> arguments;
  std::size_t count = 0;
  for (int i = 1; i < argc && count < arguments.size(); ++i) arguments[count++] = argv[i];
#if defined(_WIN32)
  asc2grp::WindowsPlatform platform(asc2grp::TextEncoding::CodePage437);
#else
  asc2grp::PosixPlatform platform;
#endif
  asc2grp::RunCommandLine(platform, std::span(arguments.data(), count));
}
