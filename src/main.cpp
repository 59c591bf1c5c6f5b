/*
 * Starts the command line on the POSIX platform, without the program's name.
 */
#include <span>

#include "conversion/command_line.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  asc2grp::PosixPlatform platform;
  asc2grp::RunCommandLine(platform, std::span<const char* const>(argv + 1, argv + argc));
}
