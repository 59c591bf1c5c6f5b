// DOSRUN.EXE: runs DOS programs in DOSBox for the tests, with their standard streams in
// files, and keeps each one's exit status: DOSBox's shell cannot redirect standard error,
// and DOSBox itself always exits 0.
//
// DOSRUN JOBS FAILURE: JOBS is a file of runs, one after another, each a run of fields of
// a length byte and that many characters: the folder to run in (on the current drive), the
// program, the files of standard input, output and error (looked for from that folder;
// an empty name of standard error makes it standard output's file, as 2>&1 does, one file
// position for both), the file to write the exit status to (as decimal text, then a blank
// and the ticks of the BIOS's clock, 18.2 a second, from the program's start to its end), the
// command tail, and two fields for a run at the console: the file of keys to type and the
// file the text screen goes to. Where the second of these names a file, the program's
// standard streams are the console, the screen is cleared before it starts, the keys
// (each its character and its scan code) wait in the BIOS's keyboard buffer, made room
// for them all, and the screen's characters, 25 lines of 80, are written to that file
// after it ends. Its own failure it writes to the file FAILURE, and ends with status 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos_calls.h"

namespace asc2grp {
namespace {

// A field of a run: at most 255 characters and a NUL, as DOS takes a name.
using Field = std::array<char, 256>;

// Where the runner's own failure is told: the second argument.
Field failure_name{};

[[noreturn]] void Fail(std::string_view what, std::uint16_t error) {
  std::array<char, 128> line{};
  std::size_t length = 0;
  for (char c : what) line[length++] = c;
  line[length++] = ' ';
  line[length++] = static_cast<char>('0' + error / 100 % 10);
  line[length++] = static_cast<char>('0' + error / 10 % 10);
  line[length++] = static_cast<char>('0' + error % 10);
  line[length++] = '\r';
  line[length++] = '\n';
  DosRegisters create{.ax = 0x3C00, .cx = 0, .dx = OffsetOf(failure_name.data())};
  if (!CallDos(create)) {
    DosRegisters write{.ax = 0x4000,
                       .bx = create.ax,
                       .cx = static_cast<std::uint16_t>(length),
                       .dx = OffsetOf(line.data())};
    (void)CallDos(write);
  }
  EndDosProcess(1);
}

// Reads `count` bytes of the job file into `into`; false at its end.
bool ReadBytes(std::uint16_t jobs, char* into, std::uint16_t count) {
  if (count == 0) return true;
  DosRegisters read{.ax = 0x3F00, .bx = jobs, .cx = count, .dx = OffsetOf(into)};
  if (CallDos(read)) Fail("cannot read the jobs", read.ax);
  return read.ax == count;
}

// Reads one field into `field`, NUL-terminated; false at the end of the jobs.
bool ReadField(std::uint16_t jobs, Field& field, std::uint8_t& length) {
  if (!ReadBytes(jobs, reinterpret_cast<char*>(&length), 1)) return false;
  if (!ReadBytes(jobs, field.data(), length)) Fail("a run cut short", 0);
  field[length] = '\0';
  return true;
}

std::uint16_t Open(const Field& name, std::uint16_t function) {
  DosRegisters open{.ax = function, .cx = 0, .dx = OffsetOf(name.data())};
  if (CallDos(open)) Fail("cannot open a stream's file", open.ax);
  return open.ax;
}

// Makes `handle` stand as the standard stream `stream`, and closes it.
void PutAsStream(std::uint16_t handle, std::uint16_t stream) {
  DosRegisters force{.ax = 0x4600, .bx = handle, .cx = stream};
  if (CallDos(force)) Fail("cannot redirect a stream", force.ax);
  DosRegisters close{.ax = 0x3E00, .bx = handle};
  (void)CallDos(close);
}

// Makes `folder` the current folder, and its drive, where it names one, the current drive.
void ChangeFolder(const char* folder) {
  if (folder[0] != '\0' && folder[1] == ':') {
    const auto letter = static_cast<unsigned char>(folder[0]);
    DosRegisters select{.ax = 0x0E00, .dx = static_cast<std::uint16_t>((letter | 0x20) - 'a')};
    (void)CallDos(select);
  }
  DosRegisters change{.ax = 0x3B00, .dx = OffsetOf(folder)};
  if (CallDos(change)) Fail("cannot enter a run's folder", change.ax);
}

// The EXEC call's parameter block: the environment (0, the runner's own), and far pointers
// to the command tail and to the two file control blocks DOS copies into the program's
// segment prefix.
struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment = 0;
  std::uint16_t tail_offset = 0, tail_segment = 0;
  std::uint16_t first_fcb_offset = 0, first_fcb_segment = 0;
  std::uint16_t second_fcb_offset = 0, second_fcb_segment = 0;
};

std::uint16_t DataSegment() {
  std::uint16_t segment = 0;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}

// Copies `count` bytes from `from_segment`:`from` to `to_segment`:`to`.
void CopyFar(std::uint16_t to_segment, std::uint16_t to, std::uint16_t from_segment,
             std::uint16_t from, std::uint16_t count) {
  asm volatile(
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movw %%dx, %%es\n\t"
      "movw %%ax, %%ds\n\t"
      "cld\n\t"
      "rep movsb\n\t"
      "popw %%es\n\t"
      "popw %%ds"
      : "+S"(from), "+D"(to), "+c"(count)
      : "a"(from_segment), "d"(to_segment)
      : "memory", "cc");
}

// The BIOS's data area, and in it the keyboard buffer's head and tail and where the
// buffer starts and ends, each an offset in the area's segment.
constexpr std::uint16_t BiosData = 0x40;
constexpr std::uint16_t KeyboardPlaces = 0x1A;  // head, tail
constexpr std::uint16_t KeyboardBounds = 0x80;  // start, end
// The buffer's 15 keys are too few for a dialogue and a typed list: the keys of a run at
// the console wait in room of their own in the area's segment, from 0600h to 07F0h of
// memory, which DOSBox's DOS leaves unused.
constexpr std::uint16_t KeysRoomStart = 0x200;
constexpr std::uint16_t KeysRoomEnd = 0x3F0;
// The text screen: 25 lines of 80 characters, each followed by its attribute.
constexpr std::uint16_t TextScreen = 0xB800;
constexpr std::size_t ScreenCells = 25 * 80;

void BiosKeyboard(std::uint16_t ax, std::uint16_t cx, std::uint16_t& result) {
  asm volatile("int $0x16" : "+a"(ax), "+c"(cx) : : "memory", "cc");
  result = ax;
}

// Clears the screen: the text mode of 80 by 25 set anew, the cursor at its top.
void ClearScreen() {
  std::uint16_t ax = 0x0003;
  asm volatile("int $0x10" : "+a"(ax) : : "bx", "cx", "dx", "si", "di", "memory", "cc");
}

// Reads the whole file `name` into `into`; the bytes read.
std::uint16_t ReadWholeFile(const Field& name, std::span<char> into) {
  const std::uint16_t file = Open(name, 0x3D00);
  DosRegisters read{.ax = 0x3F00,
                    .bx = file,
                    .cx = static_cast<std::uint16_t>(into.size()),
                    .dx = OffsetOf(into.data())};
  if (CallDos(read)) Fail("cannot read the keys", read.ax);
  DosRegisters close{.ax = 0x3E00, .bx = file};
  (void)CallDos(close);
  return read.ax;
}

// Writes `bytes` to a new file `name`.
void WriteNewFile(const Field& name, std::span<const char> bytes, std::string_view what) {
  DosRegisters create{.ax = 0x3C00, .cx = 0, .dx = OffsetOf(name.data())};
  if (CallDos(create)) Fail(what, create.ax);
  DosRegisters write{.ax = 0x4000,
                     .bx = create.ax,
                     .cx = static_cast<std::uint16_t>(bytes.size()),
                     .dx = OffsetOf(bytes.data())};
  if (CallDos(write) || write.ax != bytes.size()) Fail(what, write.ax);
  DosRegisters close{.ax = 0x3E00, .bx = create.ax};
  (void)CallDos(close);
}

// Makes the console the program's standard streams, and puts the keys of the file
// `keys_name` into the keyboard buffer, which keeps its old bounds in `bounds`.
void TypeAtTheConsole(const Field& keys_name, std::array<std::uint16_t, 4>& bounds) {
  const Field console = {'C', 'O', 'N', '\0'};
  for (std::uint16_t stream = 0; stream <= 2; ++stream) {
    PutAsStream(Open(console, 0x3D02), stream);
  }
  std::array<char, 2 * (KeysRoomEnd - KeysRoomStart) / 2> keys{};
  const std::uint16_t length = keys_name[0] == '\0' ? 0 : ReadWholeFile(keys_name, keys);
  const std::uint16_t segment = DataSegment();
  CopyFar(segment, OffsetOf(bounds.data()), BiosData, KeyboardPlaces, 4);
  CopyFar(segment, OffsetOf(bounds.data() + 2), BiosData, KeyboardBounds, 4);
  const std::array<std::uint16_t, 4> room = {KeysRoomStart, KeysRoomStart, KeysRoomStart,
                                             KeysRoomEnd};
  CopyFar(BiosData, KeyboardPlaces, segment, OffsetOf(room.data()), 4);
  CopyFar(BiosData, KeyboardBounds, segment, OffsetOf(room.data() + 2), 4);
  ClearScreen();
  for (std::uint16_t at = 0; at + 1 < length; at += 2) {
    // INT 16h AH=05h: CL the character, CH the key's scan code; AL 1 when there is no room.
    const auto character = static_cast<std::uint8_t>(keys[at]);
    const auto scan = static_cast<std::uint8_t>(keys[at + 1]);
    std::uint16_t full = 0;
    BiosKeyboard(0x0500, static_cast<std::uint16_t>(scan << 8 | character), full);
    if ((full & 0xFF) != 0) Fail("no room for the keys", at / 2);
  }
}

// Writes the screen's characters to the file `screen_name`, and gives the keyboard buffer
// its old bounds back. A key the program did not read is the runner's failure.
void KeepTheScreen(const Field& screen_name, const std::array<std::uint16_t, 4>& bounds) {
  std::array<char, 2 * ScreenCells> cells{};
  CopyFar(DataSegment(), OffsetOf(cells.data()), TextScreen, 0,
          static_cast<std::uint16_t>(cells.size()));
  std::array<char, ScreenCells> characters{};
  for (std::size_t i = 0; i < ScreenCells; ++i) characters[i] = cells[2 * i];
  std::array<std::uint16_t, 2> places{};
  CopyFar(DataSegment(), OffsetOf(places.data()), BiosData, KeyboardPlaces, 4);
  CopyFar(BiosData, KeyboardPlaces, DataSegment(), OffsetOf(bounds.data()), 4);
  CopyFar(BiosData, KeyboardBounds, DataSegment(), OffsetOf(bounds.data() + 2), 4);
  WriteNewFile(screen_name, characters, "cannot write the screen");
  if (places[0] != places[1]) Fail("keys left unread", (places[1] - places[0]) / 2 & 0xFF);
}

// Writes `value` in decimal at `length` in `text`, and moves `length` past it.
void AppendDecimal(std::span<char> text, std::size_t& length, std::uint32_t value) {
  std::uint32_t divisor = 1;
  while (value / divisor >= 10) divisor *= 10;
  for (; divisor > 0; divisor /= 10) text[length++] = static_cast<char>('0' + value / divisor % 10);
}

void RunJob(const Field& folder, const Field& program, const Field& input, const Field& output,
            const Field& error, const Field& status, const Field& tail, std::uint8_t tail_length,
            const Field& keys, const Field& screen) {
  ChangeFolder(folder.data());
  const bool at_the_console = screen[0] != '\0';
  std::array<std::uint16_t, 4> keyboard_bounds{};
  if (at_the_console) {
    TypeAtTheConsole(keys, keyboard_bounds);
  } else {
    PutAsStream(Open(input, 0x3D00), 0);
    PutAsStream(Open(output, 0x3C00), 1);
    if (error[0] == '\0') {
      DosRegisters force{.ax = 0x4600, .bx = 1, .cx = 2};
      if (CallDos(force)) Fail("cannot redirect a stream", force.ax);
    } else {
      PutAsStream(Open(error, 0x3C00), 2);
    }
  }
  // The tail as DOS keeps it: its length, the characters, a CR.
  std::array<char, 128> command_tail{};
  command_tail[0] = static_cast<char>(tail_length);
  for (std::size_t i = 0; i < tail_length && i < 126; ++i) command_tail[1 + i] = tail[i];
  command_tail[1 + tail_length] = '\r';
  std::array<char, 37> blank_fcb{};
  const std::uint16_t segment = DataSegment();
  ExecBlock block{.environment = 0,
                  .tail_offset = OffsetOf(command_tail.data()),
                  .tail_segment = segment,
                  .first_fcb_offset = OffsetOf(blank_fcb.data()),
                  .first_fcb_segment = segment,
                  .second_fcb_offset = OffsetOf(blank_fcb.data()),
                  .second_fcb_segment = segment};
  const std::uint32_t started = TimerTicksSinceMidnight();
  if (std::uint16_t failed = DosExecute(program.data(), &block); failed != 0) {
    Fail("cannot run the program", failed);
  }
  const std::uint32_t ended = TimerTicksSinceMidnight();
  if (at_the_console) KeepTheScreen(screen, keyboard_bounds);
  DosRegisters code{.ax = 0x4D00};
  (void)CallDos(code);
  // A program ended by Ctrl-C or a critical error has no status of its own: 256 and up.
  const unsigned value = (code.ax & 0xFF) + ((code.ax >> 8) != 0 ? 256u * (code.ax >> 8) : 0u);
  // The status, a blank, and how many ticks of the BIOS's clock the run took, the count
  // going back to 0 at midnight.
  constexpr std::uint32_t TicksADay = 0x1800B0;
  const std::uint32_t ticks = ended >= started ? ended - started : ended + TicksADay - started;
  std::array<char, 24> text{};
  std::size_t length = 0;
  AppendDecimal(text, length, value);
  text[length++] = ' ';
  AppendDecimal(text, length, ticks);
  DosRegisters create{.ax = 0x3C00, .cx = 0, .dx = OffsetOf(status.data())};
  if (CallDos(create)) Fail("cannot write a status", create.ax);
  DosRegisters write{.ax = 0x4000,
                     .bx = create.ax,
                     .cx = static_cast<std::uint16_t>(length),
                     .dx = OffsetOf(text.data())};
  (void)CallDos(write);
  DosRegisters close{.ax = 0x3E00, .bx = create.ax};
  (void)CallDos(close);
}

}  // namespace
}  // namespace asc2grp

extern "C" [[noreturn]] void DosMain(const unsigned char* command_tail) {
  using namespace asc2grp;
  Field jobs_name{};
  // The two names, split at the blanks between them.
  std::size_t length = 0, argument = 0;
  for (std::size_t i = 1; i <= command_tail[0] && command_tail[i] != '\r'; ++i) {
    Field& name = argument == 0 ? jobs_name : failure_name;
    if (command_tail[i] != ' ') {
      name[length++] = static_cast<char>(command_tail[i]);
    } else if (length != 0) {
      ++argument;
      length = 0;
    }
  }
  // Opened so that the programs it runs do not inherit it: each has all its handles.
  const std::uint16_t jobs = Open(jobs_name, 0x3D80);
  Field folder, program, input, output, error, status, tail, keys, screen;
  std::uint8_t field_length = 0, tail_length = 0;
  while (ReadField(jobs, folder, field_length)) {
    if (!ReadField(jobs, program, field_length) || !ReadField(jobs, input, field_length) ||
        !ReadField(jobs, output, field_length) || !ReadField(jobs, error, field_length) ||
        !ReadField(jobs, status, field_length) || !ReadField(jobs, tail, tail_length) ||
        !ReadField(jobs, keys, field_length) || !ReadField(jobs, screen, field_length)) {
      Fail("a run cut short", 0);
    }
    RunJob(folder, program, input, output, error, status, tail, tail_length, keys, screen);
  }
  EndDosProcess(0);
}
