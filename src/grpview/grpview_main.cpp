/*
 * Starts the viewer on the POSIX platform, leaving out the program's name.
 */
#include <span>

#include "grpview/grpview.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  asc2grp::PosixPlatform platform;
  asc2grp::RunGroupView(platform, std::span<const char* const>(argv + 1, argv + argc));
}
