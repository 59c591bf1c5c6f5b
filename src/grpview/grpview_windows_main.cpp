#include "grpview/grpview.h"
#include "platform/windows_platform.h"

// The file names as typed, from the wide command line, in UTF-8: the viewer's own
// encoding.
int wmain(int argc, wchar_t** argv) {
  asc2grp::WindowsPlatform platform(asc2grp::TextEncoding::Utf8);
  asc2grp::RunWithUtf8Arguments(platform, "grpview", argc, argv, asc2grp::RunGroupView);
}
