#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "conversion/command_line.h"
#include "grpview/grpview.h"
#include "platform/web_platform.h"

// Both programs in one module for the page: the first argument names the program,
// "asc2grp" or "grpview", and the rest are its own, as on its command line.
int main(int argc, char** argv) {
  asc2grp::WebPlatform platform;
  std::string_view program = argc > 1 ? argv[1] : "";
  if (program == "grpview") {
    asc2grp::RunGroupView(platform, std::span<const char* const>(argv + 2, argv + argc));
  }
  // More arguments than these are refused all the same; only the first two are looked at.
  std::array<std::string_view, 2> arguments;
  std::size_t count = 0;
  for (int i = 2; i < argc && count < arguments.size(); ++i) arguments[count++] = argv[i];
  asc2grp::RunCommandLine(platform, std::span(arguments.data(), count));
}
