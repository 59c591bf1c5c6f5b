#include "platform/file_name_rules.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace asc2grp {
namespace {

bool NoDeviceNames(std::string_view) { return false; }

bool SameLettersIgnoringCase(std::string_view text, std::string_view upper) {
  return std::equal(text.begin(), text.end(), upper.begin(), upper.end(), [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
}

// Code page 437's one superscript digit, which Windows also takes as a port's number.
constexpr char SuperscriptTwo = '\xFD';

// True when Windows reads `base`, a name's part before its first dot, as a device.
bool IsWindowsDeviceBase(std::string_view base) {
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (SameLettersIgnoringCase(base, device)) return true;
  }
  if (base.size() != 4) return false;
  const char number = base[3];
  const bool port = SameLettersIgnoringCase(base.substr(0, 3), "COM") ||
                    SameLettersIgnoringCase(base.substr(0, 3), "LPT");
  return port && ((number >= '0' && number <= '9') || number == SuperscriptTwo);
}

// A group file's name is the identifier, the group's number and ".GRP". Windows reads a
// name as a device when its part before the first dot, blanks at its end dropped, is a
// device's name, whatever follows. Without a dot in the identifier that part is the
// identifier and a number: COM and LPT make COM0.GRP to COM9.GRP, ports, while NUL makes
// NUL0.GRP, a file. With one, it is the identifier's own part before its dot: nul. makes
// NUL.0.GRP, the null device.
bool NamesAWindowsDevice(std::string_view identifier) {
  const std::size_t dot = identifier.find('.');
  if (dot == std::string_view::npos) {
    return SameLettersIgnoringCase(identifier, "COM") || SameLettersIgnoringCase(identifier, "LPT");
  }
  std::string_view base = identifier.substr(0, dot);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  return IsWindowsDeviceBase(base);
}

}  // namespace

const FileNameRules PosixFileNameRules{std::string_view("/\0", 2), NoDeviceNames, false, ENOENT};
// ERROR_FILE_NOT_FOUND is Windows' missing file.
const FileNameRules WindowsFileNameRules{std::string_view("/\\:\0", 4), NamesAWindowsDevice, true,
                                         2, true};

}  // namespace asc2grp
