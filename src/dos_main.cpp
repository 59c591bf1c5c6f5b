#include <array>
#include <span>

#include "conversion/command_line.h"
#include "platform/dos_platform.h"
#include "platform/dos_rules.h"

// The converter's start on DOS, called by the startup code with the command tail that DOS
// keeps in the program segment prefix.
extern "C" [[noreturn]] void DosMain(const unsigned char* command_tail) {
  std::array<char, asc2grp::CommandTailTextRoom> text;
  std::array<const char*, asc2grp::MostArguments> arguments;
  const std::size_t count = asc2grp::SplitCommandTail(command_tail, text, arguments);
  asc2grp::DosPlatform platform;
  asc2grp::RunCommandLine(platform, std::span<const char* const>(arguments.data(), count));
}
