#include <span>

#include "conversion/command_line.h"
#include "platform/windows_platform.h"

// The converter speaks code page 437: its answers, its names and its console.
int main(int argc, char** argv) {
  asc2grp::WindowsPlatform platform(asc2grp::TextEncoding::CodePage437);
  asc2grp::RunCommandLine(platform, std::span<const char* const>(argv + 1, argv + argc));
}
