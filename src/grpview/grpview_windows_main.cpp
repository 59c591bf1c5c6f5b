#include <array>
#include <cstddef>
#include <span>

#include "grpview/grpview.h"
#include "platform/standard_streams.h"
#include "platform/windows_platform.h"

// The file names as typed, from the wide command line, in UTF-8: the viewer's own
// encoding. Room for the longest command line Windows takes, however it is spelled.
int wmain(int argc, wchar_t** argv) {
  std::array<char, 4 * 32768> names;
  std::array<const char*, 16384> arguments;
  std::size_t count = 0;
  asc2grp::WindowsPlatform platform(asc2grp::TextEncoding::Utf8);
  if (!asc2grp::Utf8Arguments(argc, argv, arguments, names, count)) {
    asc2grp::WriteToStandardError(platform, {"grpview: the command line cannot be read\n"});
    platform.Exit(2);
  }
  asc2grp::RunGroupView(platform, std::span<const char* const>(arguments.data(), count));
}
