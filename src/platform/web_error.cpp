/*
 * Turns the failure numbers of the page's host into what the program reports: one function picks
 * the DOS code, the other the words. Both switch over the same Linux numbers, some from the header
 * and the rest from the constants here, and keep no state. A number added to one switch belongs in
 * the other too, or it gets a specific answer from one and the general one from the other.
 */
#include "platform/web_error.h"

namespace asc2grp {
namespace {

// Linux's own numbers for the failures that reach the page only through the node runner.
constexpr int NotPermitted = 1;
constexpr int NoDeviceOrAddress = 6;
constexpr int AccessDenied = 13;
constexpr int NoDevice = 19;
constexpr int TooManyOpenInSystem = 23;
constexpr int TooManyOpen = 24;
constexpr int TextFileBusy = 26;
constexpr int FileTooLarge = 27;
constexpr int ReadOnlyFileSystem = 30;
constexpr int TooManyLinks = 40;
constexpr int QuotaExceeded = 122;

}  // namespace

// Takes the positive number: a host call's result has to be negated first, as -2 would give 162
// instead of 2. Several numbers share a code, such as 27, 28 and 122 for 101, so the code can't be
// turned back into words and the host's number must be kept for that.
ErrorCode DosErrorFromWebHost(int host_error, IoDirection direction) {
  switch (host_error) {
    case 0:
      return 0;
    case web_host::NoSuchFile:
      return 2;  // file not found
    case web_host::NotAFolder:
    case web_host::NameTooLong:
    case TooManyLinks:
      return 3;  // path not found
    case TooManyOpen:
    case TooManyOpenInSystem:
      return 4;  // too many open files
    case NotPermitted:
    case AccessDenied:
    case web_host::IsAFolder:
    case TextFileBusy:
      return 5;  // access denied
    case web_host::BadHandle:
      return 6;  // invalid handle
    case web_host::OutOfMemory:
      return 8;  // not enough memory
    case ReadOnlyFileSystem:
      return 150;  // write-protected disk
    case NoDeviceOrAddress:
    case NoDevice:
      return 152;  // drive not ready
    case web_host::BrokenPipe:
      return 160;  // write fault: the reader has gone
    case web_host::InputOutput:
      // Only here does the direction count: 5 gives 161 for a read and 160 for a write, while a
      // broken pipe is 160 either way.
      return direction == IoDirection::Reading ? 161 : 160;  // read fault, write fault
    case web_host::NoSpace:
    case FileTooLarge:
    case QuotaExceeded:
      return 101;  // disk full
    // An unlisted number, such as 22 or -1, still comes out as a failure, since 0 is given for 0
    // alone.
    default:
      return 162;  // general failure
  }
}

// The views are of string literals, so they stay valid for the whole run and a caller need not
// copy them.
std::string_view WebHostReason(int host_error) {
  switch (host_error) {
    case 0:
      return "Success";
    case NotPermitted:
      return "Operation not permitted";
    case web_host::NoSuchFile:
      return "No such file or directory";
    case web_host::InputOutput:
      return "Input/output error";
    case NoDeviceOrAddress:
      return "No such device or address";
    case NoDevice:
      return "No such device";
    case TooManyOpenInSystem:
      return "Too many open files in system";
    case TooManyOpen:
      return "Too many open files";
    case TextFileBusy:
      return "Text file busy";
    case web_host::BadHandle:
      return "Bad file descriptor";
    case web_host::OutOfMemory:
      return "Cannot allocate memory";
    case AccessDenied:
      return "Permission denied";
    case web_host::NotAFolder:
      return "Not a directory";
    case web_host::IsAFolder:
      return "Is a directory";
    case FileTooLarge:
      return "File too large";
    case web_host::NoSpace:
      return "No space left on device";
    case ReadOnlyFileSystem:
      return "Read-only file system";
    case web_host::BrokenPipe:
      return "Broken pipe";
    case web_host::NameTooLong:
      return "File name too long";
    case TooManyLinks:
      return "Too many levels of symbolic links";
    case QuotaExceeded:
      return "Disk quota exceeded";
    default:
      return "Unknown error";
  }
}

}  // namespace asc2grp
