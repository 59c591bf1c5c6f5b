#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform_limits.h"
#include "text/bounded_text.h"

namespace asc2grp {

// The outcome of an operation: 0 for success, 1 to 20 for a DOS error number, 101 for a
// full disk, 150 to 162 for a device error or any other failure, and on Windows the
// host's own number of a failure that has no DOS name (123 for a name it refuses). The
// program's own codes run from 1099 on.
using ErrorCode = std::int16_t;

// The host's own number for why a call failed: errno on POSIX, the Win32 code on Windows;
// 0 when the call did not fail. It travels with the failure, so that the host's words
// for it are those of that very call.
using HostError = std::uint32_t;

// The host's words for a failure, as its own tools say them.
using FailureWords = BoundedText<255>;

// An open file as the platform knows it; what stands behind it is the platform's own.
enum class FileHandle : std::intptr_t {};
constexpr FileHandle StandardInput{-1};
constexpr FileHandle StandardOutput{-2};
constexpr FileHandle StandardError{-3};
// No file: what a failed open gives back; every read, write or close of it fails.
constexpr FileHandle NoFile{-4};

// How the bytes of a text stand for its characters.
enum class TextEncoding { CodePage437, Utf8 };

// Whether a file is read or written: a device fault is a read fault (161) or a write
// fault (160) by it.
enum class IoDirection { Reading, Writing };

// What tells one file from every other on its host: the volume it is on and its number
// there (Windows numbers files in 128 bits). Unknown until the host was asked.
struct FileIdentity {
  bool known = false;
  FileIdentityPart volume = 0;
  FileIdentityPart number_high = 0;
  FileIdentityPart number = 0;
};

// True when both identities are known and are those of one file.
[[nodiscard]] constexpr bool IsSameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.volume == b.volume && a.number_high == b.number_high &&
         a.number == b.number;
}

struct OpenResult {
  FileHandle file = NoFile;
  ErrorCode error = 0;
  HostError host_error = 0;
  // CreateNewFile found a file of the name there already: nothing was opened or made, and
  // `error` is 0.
  bool name_taken = false;
};

// How the host's file names work, where the program makes them from what was typed.
struct FileNameRules {
  // The characters that, in a name, lead out of the current folder, onto another drive or
  // stream, or cut the name short.
  std::string_view path_characters;
  // True when the files named `identifier`, a group's number and ".GRP" would be devices
  // of the host rather than files. `identifier` is upper-cased, as group file names are.
  bool (*names_a_device)(std::string_view identifier);
  // True where the host's shells hand * and ? in a program's file arguments to it as
  // typed, so that the program matches them itself (Windows, DOS).
  bool matches_patterns = false;
  // The host's error for a name that leads to no file, which a pattern that matches none
  // is reported as.
  HostError no_such_file = 0;
  // True where "/?" asks a command for its help, as the host's own commands have it
  // (Windows, DOS): "/" starts a switch there, and "?" can be in no file's name.
  bool slash_question_is_help = false;
};

// One name a folder holds, as the host lists it.
struct FolderEntry {
  std::string_view name;
  bool is_folder = false;
};

struct IoResult {
  std::size_t count = 0;  // bytes read, or bytes stored before a failure
  ErrorCode error = 0;
  HostError host_error = 0;
};

// A line of the program's own for standard error, laid down whole before it is shown to
// whoever may write it at any moment: the bytes never change while the line is shown. It
// holds the longest the program lays down, a group file's name shown with every byte of
// its identifier escaped, and the largest group file's size, among its words, and no
// more: DOS keeps it on a small stack.
struct StoredLine {
  std::size_t length = 0;
  std::array<char, 128> bytes{};
};

// Lengths and lines a signal's handler reads while the program goes on between any two
// of its instructions: each is stored by one instruction that nothing can interrupt.
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<const StoredLine*>::is_always_lock_free);

// What a process still writes when a signal ends it (Ctrl-C, a request to end, a hang-up,
// or their counterparts on the host), read where the program keeps them as it ends: the
// first `*output_length` bytes of `output` to standard output, then the line `*last_line`
// points to, where it points to one, to standard error, after `line_lead`. The program
// stores bytes before it publishes a length or a line that takes them in.
struct EndingOutput {
  const char* output = nullptr;
  const std::atomic<std::size_t>* output_length = nullptr;
  const std::atomic<const StoredLine*>* last_line = nullptr;
  std::string_view line_lead;
};

// All file and console bytes pass through here, so a test can make any call fail.
class Platform {
 public:
  virtual ~Platform() = default;
  // Opens the file `name` for reading only. A folder is refused with 5 (access denied),
  // a name that cannot be a file's (an embedded NUL) with 2 (file not found). A FIFO, a
  // socket or a terminal that standard input is opens at once, by whatever name leads to
  // it, for IsStandardInput to tell; any other FIFO opens once it has a writer, as the
  // host's open that waits would. Where the name is not known to be a regular file, the
  // open may wait.
  virtual OpenResult OpenForReading(std::string_view name) = 0;
  // Creates the new file `name` for writing, in one call. Where the name is taken (a file,
  // a link, a folder on some hosts: a case of it on hosts whose names ignore case), makes
  // nothing and says so with `name_taken`; a folder may also be refused with 5.
  virtual OpenResult CreateNewFile(std::string_view name) = 0;
  // Opens the file `name`, which is there, for writing as it is: nothing is emptied. A name
  // that is a link to a file not made yet makes that file through it, as a shell's > does.
  // The name is not known to be a regular file: the open of a FIFO waits for its reader.
  virtual OpenResult OpenExistingForWriting(std::string_view name) = 0;
  // True when `a` and `b` are open on the very same file, whatever names, cases of them or
  // links reached it; false when either is NoFile.
  [[nodiscard]] virtual bool IsSameOpenFile(FileHandle a, FileHandle b) = 0;
  // What tells the file open on `file`, or the file `name` leads to, from every other file;
  // unknown where there is none, or where the host has no second name for a file.
  [[nodiscard]] virtual FileIdentity IdentityOfOpen(FileHandle file) = 0;
  [[nodiscard]] virtual FileIdentity IdentityOfName(std::string_view name) = 0;
  // Empties the file open for writing on `file` where it holds bytes; a device or a pipe
  // is left to be written as it is. The result's `error` is 0 unless that failed.
  [[nodiscard]] virtual IoResult EmptyFile(FileHandle file) = 0;
  // True when `file` is open on the very file, pipe, socket or terminal that standard input
  // is, however it was reached: the controlling terminal's own name too, where standard
  // input is that terminal.
  [[nodiscard]] virtual bool IsStandardInput(FileHandle file) = 0;
  // True when a file of the name `name` is there.
  [[nodiscard]] virtual bool FileExists(std::string_view name) = 0;
  // Reads at most `into.size()` bytes; a count of 0 without error is the end of the file.
  virtual IoResult Read(FileHandle file, std::span<char> into) = 0;
  // Stores all of `bytes`, or reports the error and how many bytes were stored before it.
  // A write that stores nothing counts as a short write (101, disk full).
  virtual IoResult Write(FileHandle file, std::span<const char> bytes) = 0;
  // Closes a file that OpenForReading, CreateNewFile or OpenExistingForWriting opened; a
  // failure is a read fault or a write fault by the way the file was opened.
  virtual ErrorCode Close(FileHandle file) = 0;
  virtual bool IsTerminal(FileHandle file) = 0;
  // The list is about to be read from standard input. When that is a terminal, it is set
  // to type a list as the DOS console does: Enter ends a line with CR, Ctrl-Z is typed as
  // itself, the list's end mark, not a request to suspend, and Ctrl-D at the start of a
  // line ends the input; the terminal still echoes and edits the line. Its own settings come back
  // before the process ends, however it ends, and while it is stopped; they are set for the
  // list again when it goes on. Where standard input is no terminal, or one that types a
  // list so already, nothing changes.
  virtual void StartTypedList() = 0;
  // What the bytes written to standard output from now on are: code page 437 or UTF-8.
  // A console that shows characters, not bytes, needs to know; a terminal that is handed
  // the bytes themselves, a file and a pipe get them as they are whatever it is.
  virtual void SetOutputEncoding(TextEncoding encoding) = 0;
  // `name`, a file's name as the program was given it, as code page 437 bytes, the way
  // the converter makes a group file's name: the name itself on a host whose names are
  // bytes; where names are characters, each one's code page 437 byte, "?" for one that
  // code page 437 lacks, in `room` and cut to its size.
  [[nodiscard]] virtual std::string_view CodePage437Name(std::string_view name,
                                                         std::span<char> room) = 0;
  // True when a read of `file` may wait for whoever writes it: a pipe, a terminal, a
  // device. False for a regular file, whose reads never wait.
  virtual bool ReadMayWait(FileHandle file) = 0;
  // Which characters of a name and which names mean something else to this host.
  [[nodiscard]] virtual const FileNameRules& NameRules() const = 0;
  // How the host's text ends a line: what the programs write for the end of each of their
  // own lines (help, messages, hints, the viewer's table and JSON), LF on POSIX, Windows
  // and the page, CR LF on DOS, whose console does not add the CR. The converter's
  // dialogue and the lists the viewer writes keep CR LF everywhere, as DOS text has it.
  [[nodiscard]] virtual std::string_view LineEnd() const = 0;
  // How the host shows text to its users: in UTF-8 (POSIX's terminals, Windows' consoles
  // through the platform, the page), or as code page 437 bytes themselves (DOS, whose
  // console's characters they are).
  [[nodiscard]] virtual TextEncoding ShownEncoding() const = 0;
  // A clock that only goes forward, in milliseconds from an arbitrary start.
  virtual std::int64_t MonotonicMilliseconds() = 0;
  // The host's own words for a failure a call returned ("No such file or directory"), for
  // tools that speak to the host's users rather than in DOS codes.
  [[nodiscard]] virtual FailureWords DescribeFailure(HostError host_error) const = 0;
  // True when a write failed because the reader of its pipe has gone, which a tool whose
  // output is cut short on purpose (| head) ends on without a word.
  [[nodiscard]] virtual bool IsBrokenPipe(HostError host_error) const = 0;
  // Hands `each` every name that the folder `folder` holds ("" is the current folder, any
  // other ends in a path character), in the order the host lists them, "." and ".." too
  // where it lists those, until `each` returns false. Returns 0, or the host's error when
  // the folder cannot be listed. Only a host whose names match patterns lists folders.
  template <typename Each>
  HostError ForEachFolderEntry(std::string_view folder, Each each) {
    return ListFolder(
        folder,
        [](void* context, FolderEntry entry) { return (*static_cast<Each*>(context))(entry); },
        &each);
  }
  // From now on, a signal that ends the process (Ctrl-C, a request to end, a hang-up, or
  // the host's counterparts of them) first writes `ending`'s output and line, then ends it
  // as the signal would have, with the same status. `ending`'s places must outlive the
  // process. A host that has no such signals does nothing.
  virtual void WriteOnEndingSignal(const EndingOutput& ending) { (void)ending; }
  // Ends the process at once with `status`; nothing is flushed or closed on the way.
  [[noreturn]] void Exit(int status) {
    EndProcess(status);
    std::abort();  // only a broken platform returns from ending the process
  }

 protected:
  virtual void EndProcess(int status) = 0;
  // ForEachFolderEntry's listing, calling `each` with `context`.
  virtual HostError ListFolder(std::string_view, bool (*)(void* context, FolderEntry entry),
                               void*) {
    return 0;
  }
};

}  // namespace asc2grp
