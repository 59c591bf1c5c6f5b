#include "platform/dos_error.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/number_layout.h"

namespace asc2grp {
namespace {

struct ErrorWords {
  HostError error;
  std::string_view words;
};

// The failures a DOS program meets with files, and the device errors a critical error
// names, 150 on (a device error of n is 150 + n).
constexpr std::array<ErrorWords, 28> KnownErrors = {{
    {1, "Invalid function"},      {2, "File not found"},
    {3, "Path not found"},        {4, "Too many open files"},
    {5, "Access denied"},         {6, "Invalid handle"},
    {8, "Insufficient memory"},   {12, "Invalid access code"},
    {15, "Invalid drive"},        {18, "No more files"},
    {32, "Sharing violation"},    {33, "Lock violation"},
    {80, "File exists"},          {DosDiskFull, "Insufficient disk space"},
    {150, "Write protect error"}, {151, "Unknown unit"},
    {152, "Drive not ready"},     {153, "Unknown command"},
    {154, "Data error (CRC)"},    {155, "Bad request structure length"},
    {156, "Seek error"},          {157, "Unknown media type"},
    {158, "Sector not found"},    {159, "Printer out of paper"},
    {160, "Write fault"},         {161, "Read fault"},
    {162, "General failure"},     {165, "Invalid disk change"},
}};

}  // namespace

HostError HostErrorOfDosCall(std::uint16_t dos_error, std::uint16_t device_error) {
  if (dos_error != FailedOnCriticalError) return dos_error;
  // A device error beyond those DOS names (0 to 15) is a general failure, 12.
  return static_cast<HostError>(FirstDeviceError) + (device_error <= 15 ? device_error : 12);
}

ErrorCode DosErrorCode(HostError host_error, IoDirection) {
  // DOS's numbers are far below the program's own codes (1099 on).
  return static_cast<ErrorCode>(std::min<HostError>(host_error, 999));
}

FailureWords DosFailureWords(HostError host_error) {
  // A plain look through the table: the compiler makes a switch of a search it can see
  // through, whose table of jumps the DOS programs' data segment has no room for.
  for (const ErrorWords& known : KnownErrors) {
    if (known.error == host_error) return FailureWords(known.words);
  }
  std::array<char, MaxNumberLength> number;
  std::size_t length = LayOutNumber(static_cast<std::int64_t>(host_error), {}, number);
  FailureWords words("DOS error ");
  words.Append({number.data(), length});
  return words;
}

}  // namespace asc2grp
