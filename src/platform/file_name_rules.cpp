#include "platform/file_name_rules.h"

#include <algorithm>

namespace asc2grp {
namespace {

bool NoDeviceNames(std::string_view) { return false; }

bool SameLettersIgnoringCase(std::string_view text, std::string_view upper) {
  return std::equal(text.begin(), text.end(), upper.begin(), upper.end(), [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
}

// A digit follows the stem in every group file's name: COM0.GRP is a file, COM1.GRP the
// first serial port.
bool NamesAWindowsPort(std::string_view stem) {
  return SameLettersIgnoringCase(stem, "COM") || SameLettersIgnoringCase(stem, "LPT");
}

}  // namespace

const FileNameRules PosixFileNameRules{std::string_view("/\0", 2), NoDeviceNames};
const FileNameRules WindowsFileNameRules{std::string_view("/\\:\0", 4), NamesAWindowsPort};

}  // namespace asc2grp
