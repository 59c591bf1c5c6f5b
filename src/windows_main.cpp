#include "conversion/command_line.h"
#include "platform/windows_platform.h"

// The converter speaks code page 437: its answers, its names and its console. Its
// arguments come from the wide command line, as typed, in UTF-8, as the viewer's do.
int wmain(int argc, wchar_t** argv) {
  asc2grp::WindowsPlatform platform(asc2grp::TextEncoding::CodePage437);
  asc2grp::RunWithUtf8Arguments(platform, "asc2grp", argc, argv, asc2grp::RunCommandLine);
}
