#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "conversion/command_line.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  // More arguments than these are refused all the same; only the first two are looked at.
  std::array<std::string_view, 2> arguments;
  std::size_t count = 0;
  for (int i = 1; i < argc && count < arguments.size(); ++i) arguments[count++] = argv[i];
  asc2grp::PosixPlatform platform;
  asc2grp::RunCommandLine(platform, std::span(arguments.data(), count));
}
