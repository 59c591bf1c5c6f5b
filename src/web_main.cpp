#include <algorithm>
#include <span>
#include <string_view>

#include "conversion/command_line.h"
#include "grpview/grpview.h"
#include "platform/web_platform.h"

// Both programs in one module for the page: the first argument names the program,
// "asc2grp" or "grpview", and the rest are its own, as on its command line. "verdicts" is
// grpview's check of the files named, for the page's folder.
int main(int argc, char** argv) {
  asc2grp::WebPlatform platform;
  std::string_view program = argc > 1 ? argv[1] : "";
  const std::span<const char* const> arguments(argv + std::min(argc, 2), argv + argc);
  if (program == "grpview") asc2grp::RunGroupView(platform, arguments);
  if (program == "verdicts") asc2grp::ShowVerdicts(platform, arguments);
  asc2grp::RunCommandLine(platform, arguments);
}
