/*
 * Checks the console against in-memory platforms: number layout, typed lines, the timing of
 * writes, and failures. Most tests build a ConsoleOnFake, call the console's functions, and
 * compare the fake's recorded output and call counts. Since output is held until a flush, tests
 * that look at the text flush first, and tests of the holding look before that. The fake's clock
 * and terminal flags choose between frames on a terminal and plain gathering elsewhere. Failure
 * tests run inside RunToExit, because the handler ends the process.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "console/console_on_fake.h"
#include "platform/fake_platform.h"
#include "platform/fault_platform.h"
#include "platform/memory_platform.h"
#include "platform/posix_error.h"
#include "platform_limits.h"

namespace asc2grp {
namespace {

// Says on standard error which operation failed and exits with the code, as a program's
// own handler would end the process.
[[noreturn]] void TellFailure(Console& console, const IoResult& failure,
                              ConsoleOperation operation) {
  std::string_view told = operation == ConsoleOperation::Write ? "write failed" : "read failed";
  (void)console.platform.Write(StandardError, {told.data(), told.size()});
  // The error code becomes the exit status, which lets a test see what code reached the handler.
  console.platform.Exit(failure.error);
}

TEST(WriteNumber, RightAlignsInTheFieldOrWritesTheDigitsAlone) {
  struct Case {
    std::int32_t value;
    std::size_t width;
    std::string_view shown;
  };
  // 12345 is wider than its 2 columns and comes out whole rather than cut, and the sign of -5
  // takes one of its 4 columns.
  for (Case c : {Case{3, 2, " 3"},
                 {99, 2, "99"},
                 {12, 0, "12"},
                 {1099, 4, "1099"},
                 {21, 4, "  21"},
                 {12345, 2, "12345"},
                 {0, 0, "0"},
                 {-5, 4, "  -5"}}) {
    FakePlatform fake;
    ConsoleOnFake on(fake, TellFailure);
    WriteNumber(on.console, c.value, c.width);
    FlushConsole(on.console);
    EXPECT_EQ(fake.standard_output, c.shown) << c.value << " in " << c.width;
  }
}

TEST(ReadTypedField, CutsTheLineAndDropsItsEnd) {
  struct Case {
    std::string_view typed;
    std::size_t max_length;
    std::string_view field, rest;
    bool cut = false, missing = false;
  };
  // "abcdefghijkl\r\n" fills all 12 places, and its dropped CR does not count as a cut. Of the two
  // CRs in "b\r\r\n" one is kept. NUL, Ctrl-Z and 0xFF are ordinary characters here; those views
  // carry an explicit length because a NUL would otherwise end them.
  for (Case c :
       {Case{"list.txt\nab\n", 12, "list.txt", "ab\n"},
        {"list.txt\r\nab", 12, "list.txt", "ab"},
        {"abcdefghijklm\nx", 12, "abcdefghijkl", "x", true},
        {"abcdefghijkl\r\nx", 12, "abcdefghijkl", "x"},
        {"abcdef\n", 5, "abcde", "", true},
        {"a\rb\r\r\n", 12, "a\rb\r", ""},
        {"no line end", 12, "no line end", ""},
        {"ends in return\r", 20, "ends in return\r", ""},
        {"\n\n", 12, "", "\n"},
        {"", 12, "", "", false, true},
        {std::string_view("a\0\x1a\xff\n", 5), 12, std::string_view("a\0\x1a\xff", 4), ""}}) {
    FakePlatform fake;
    // Turns the echo off, so the output must stay empty to the end of the case.
    fake.input_is_terminal = true;
    fake.standard_input = std::string(c.typed);
    ConsoleOnFake on(fake, TellFailure);
    TypedAnswer answer = ReadTypedField(on.console, c.max_length);
    EXPECT_EQ(answer.text.View(), c.field) << c.typed;
    EXPECT_EQ(answer.cut, c.cut) << c.typed;
    EXPECT_EQ(answer.missing, c.missing) << c.typed;
    InputBuffer& typed = *on.console.typed;
    // What follows the line must still be in the buffer, unread, for the next typed field.
    EXPECT_EQ(std::string_view(typed.bytes.data() + typed.next, typed.end - typed.next), c.rest)
        << c.typed;
    FlushConsole(on.console);
    EXPECT_EQ(fake.standard_output, "") << "a terminal echoes by itself";
  }
}

TEST(ReadTypedField, EchoesTheWholeLineWhenInputIsNotATerminal) {
  FakePlatform fake;
  fake.standard_input = "a-very-long-file-name.txt\r\nrest";
  ConsoleOnFake on(fake, TellFailure);
  WriteText(on.console, "prompt: ");
  // 12 of the name's 25 characters are kept, yet the echo below shows all 25, with a CR LF in
  // place of the typed line end.
  EXPECT_EQ(ReadTypedField(on.console, 12).text.View(), "a-very-long-");
  FlushConsole(on.console);
  EXPECT_EQ(fake.standard_output, "prompt: a-very-long-file-name.txt\r\n");
}

TEST(ReadTypedField, SeesALineEndSplitAcrossReads) {
  // A CR that ends a read waits for the next byte: the CR of a CR LF arriving alone must
  // still be dropped, while a CR followed by more of the line, whether alone in its read or
  // with the rest of the line and its LF, stays in the field.
  struct Case {
    std::size_t read_limit;
    std::string_view typed;
  };
  // With one byte a read, the first CR is held until "b" releases it, and the second is dropped
  // when the LF arrives alone. With two, "a\r" is followed by "b\n", so the held CR must be put
  // back in front of a piece whose line ends in the same block.
  for (Case c : {Case{1, "a\rb\r\nnext\n"}, {2, "a\rb\nnext\n"}}) {
    FakePlatform fake;
    fake.read_limit = c.read_limit;
    fake.standard_input = std::string(c.typed);
    ConsoleOnFake on(fake, TellFailure);
    EXPECT_EQ(ReadTypedField(on.console, 12).text.View(), "a\rb") << c.read_limit;
    EXPECT_EQ(ReadTypedField(on.console, 12).text.View(), "next") << c.read_limit;
    FlushConsole(on.console);
    EXPECT_EQ(fake.standard_output, "a\rb\r\nnext\r\n") << c.read_limit;
  }
}

TEST(ReadTypedField, AfterTheEndOfInputEveryAnswerIsMissingAndEchoesNothing) {
  FakePlatform fake;
  fake.standard_input = "last";
  ConsoleOnFake on(fake, TellFailure);
  TypedAnswer last = ReadTypedField(on.console, 12);
  EXPECT_EQ(last.text.View(), "last");
  EXPECT_FALSE(last.missing) << "a last answer without its line end is still that answer";
  // Both calls find the buffer empty and exhausted; neither may add a line end to the echo.
  for (std::size_t max_length : {12u, 5u}) {
    TypedAnswer after = ReadTypedField(on.console, max_length);
    EXPECT_EQ(after.text.View(), "");
    EXPECT_TRUE(after.missing);
  }
  FlushConsole(on.console);
  EXPECT_EQ(fake.standard_output, "last\r\n");
  EXPECT_EQ(fake.CallsOn(FakeOperation::Read, "<stdin>"), 2u)
      << "one read takes the bytes, one finds the end, and no read follows it";
}

TEST(ReadTypedField, AFailedReadGoesToTheFailureHandlerAfterThePrompt) {
  FakePlatform fake;
  // The first read of standard input fails, and EBADF reaches the handler as error 6, the status
  // expected below.
  fake.FailOn(FakeOperation::Read, "<stdin>", 1, EBADF);
  FakeOutcome outcome = RunToExit(fake, [](FakePlatform& platform) {
    InputBuffer typed;
    Console console = StartConsole(platform, typed, TellFailure);
    WriteText(console, "prompt: ");
    (void)ReadTypedField(console, 12);
  });
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 6);
  // The prompt is out although the read failed, because ReadTypedField flushes before it reads.
  EXPECT_EQ(outcome.standard_output, "prompt: ");
  EXPECT_EQ(outcome.standard_error, "read failed");
}

// The clock moves when the test moves it, so the 20 ms limit can be checked on both sides: 19 ms
// after the start a step writes nothing, and at 20 ms the next step sends all that is held.
TEST(Console, OnATerminalStepsGoOutInFramesAndBeforeAWait) {
  FakePlatform fake;
  fake.output_is_terminal = true;
  ConsoleOnFake on(fake, TellFailure);
  WriteText(on.console, "Reading for AB0");
  WriteLineEnd(on.console);
  WriteNumber(on.console, 7, 2);
  WriteReturn(on.console);
  EXPECT_EQ(fake.standard_output, "") << "no frame has passed yet";
  fake.clock_milliseconds += FrameMilliseconds - 1;
  // This return is there to end a step; it is the second CR after " 7" in the expected output.
  WriteReturn(on.console);
  EXPECT_EQ(fake.standard_output, "") << "one millisecond short of a frame";
  fake.clock_milliseconds += 1;
  WriteText(on.console, " 8");
  EXPECT_EQ(fake.standard_output, "") << "a frame goes out at the end of a step";
  WriteReturn(on.console);
  EXPECT_EQ(fake.standard_output, "Reading for AB0\r\n 7\r\r 8\r");
  WriteText(on.console, " 9");
  // No time has passed since the last write, so it is the coming wait, not a frame, that sends "
  // 9".
  FlushBeforeWaiting(on.console);
  EXPECT_EQ(fake.standard_output, "Reading for AB0\r\n 7\r\r 8\r 9");
}

// A flush sets the last write's time from a reading of its own, so the next frame is due 20 steps
// later. That makes about 100 writes for 2000 steps; the bounds of 95 and 106 leave room for a
// reading more or less in a frame.
TEST(Console, OnATerminalAWriteEachFrameNotEachStep) {
  FakePlatform fake;
  fake.output_is_terminal = true;
  fake.clock_step_milliseconds = 1;  // every reading of the clock finds it a millisecond on
  ConsoleOnFake on(fake, TellFailure);
  std::string expected;
  for (int i = 1; i <= 2000; ++i) {
    WriteNumber(on.console, i % 100, 2);
    WriteReturn(on.console);
    expected += (i % 100 < 10 ? " " : "") + std::to_string(i % 100) + "\r";
  }
  FlushConsole(on.console);
  EXPECT_EQ(fake.standard_output, expected);
  // 2000 steps read the clock 2000 times, and each write once more: a frame in 20 readings.
  EXPECT_LE(fake.CallsOn(FakeOperation::Write, "<stdout>"), 2000u / 19 + 1);
  EXPECT_GE(fake.CallsOn(FakeOperation::Write, "<stdout>"), 2000u / 21);
}

TEST(Console, ElsewhereNothingWaitsForAFrameOrAWait) {
  FakePlatform fake;
  // Each reading of the clock jumps far past a frame, so a write would show at once if steps were
  // timed when output is not a terminal.
  fake.clock_step_milliseconds = 1000;
  ConsoleOnFake on(fake, TellFailure);
  WriteText(on.console, "line");
  WriteLineEnd(on.console);
  FlushBeforeWaiting(on.console);
  EXPECT_EQ(fake.CallsOn(FakeOperation::Write, "<stdout>"), 0u);
}

TEST(Console, ElsewhereOutputIsGatheredIntoFewWrites) {
  FakePlatform fake;
  ConsoleOnFake on(fake, TellFailure);
  std::string expected;
  // As many counters of three bytes as the buffer holds: the host's buffer size.
  for (int i = 1; i <= static_cast<int>(ConsoleBufferSize / 3); ++i) {
    WriteNumber(on.console, i % 100, 2);
    WriteReturn(on.console);
    expected += (i % 100 < 10 ? " " : "") + std::to_string(i % 100) + "\r";
  }
  EXPECT_EQ(fake.CallsOn(FakeOperation::Write, "<stdout>"), 0u);
  FlushConsole(on.console);
  EXPECT_EQ(fake.standard_output, expected);
  EXPECT_EQ(fake.CallsOn(FakeOperation::Write, "<stdout>"), 1u);
}

// A host that notes, at each write to standard output, how many bytes the console says
// it holds for a signal that would end the process right then.
class HeldAtEachWrite final : public FaultPlatform {
 public:
  HeldAtEachWrite() : FaultPlatform(memory_, DosErrorFromErrno, ENOSPC), memory_(host) {}
  IoResult Write(FileHandle file, std::span<const char> bytes) override {
    // The length is noted before the write is passed on, as a signal arriving at that moment would
    // find it. Nothing is noted until a test sets `watched`.
    if (file == StandardOutput && watched != nullptr) held.push_back(watched->load());
    return FaultPlatform::Write(file, bytes);
  }
  // Declared before `memory_`, which is built from it: members are constructed in the order they
  // are declared.
  MemoryHost host;
  const std::atomic<std::size_t>* watched = nullptr;
  std::vector<std::size_t> held;

 private:
  MemoryPlatform memory_;
};

TEST(Console, ASignalFindsEveryByteStoredAndNoneThatIsBeingWritten) {
  HeldAtEachWrite platform;
  InputBuffer typed;
  Console console = StartConsole(platform, typed, TellFailure);
  const EndingOutput ending = EndingOutputOf(console);
  EXPECT_EQ(ending.line_lead, "");
  // Watches the console's own counter through the pointer in `ending`, so later changes show
  // without asking for a new EndingOutput.
  platform.watched = ending.output_length;
  WriteText(console, "Reading for AB0");
  WriteLineEnd(console);
  EXPECT_EQ(std::string_view(ending.output, ending.output_length->load()), "Reading for AB0\r\n");
  // Once handed to a write, the bytes are the write's: a signal meanwhile must not write
  // them again.
  FlushConsole(console);
  // The one write so far saw a length of 0: WritePendingOutput empties the count before it calls
  // the platform.
  EXPECT_EQ(platform.held, std::vector<std::size_t>{0});
  EXPECT_EQ(ending.output_length->load(), 0u);
  // A text longer than the buffer goes out in pieces; what is left of it stays stored.
  const std::string text(ConsoleBufferSize * 2 + 5, 'x');
  WriteText(console, text);
  // The buffer was empty, so the text fills it twice and each full buffer is written, adding two
  // zeros; the last 5 bytes wait for a later flush.
  EXPECT_EQ(platform.held, (std::vector<std::size_t>{0, 0, 0}));
  EXPECT_EQ(std::string_view(ending.output, ending.output_length->load()), "xxxxx");
  EXPECT_EQ(platform.host.standard_output,
            "Reading for AB0\r\n" + std::string(ConsoleBufferSize * 2, 'x'));
}

TEST(Console, AFailedWriteGoesToTheFailureHandler) {
  FakePlatform fake;
  fake.output_is_terminal = true;
  // The failure is set for standard output alone, so the handler can still write its message to
  // standard error.
  fake.FailOn(FakeOperation::Write, "<stdout>", 1, ENOSPC);
  FakeOutcome outcome = RunToExit(fake, [](FakePlatform& platform) {
    InputBuffer typed;
    Console console = StartConsole(platform, typed, TellFailure);
    WriteText(console, "line");
    WriteLineEnd(console);
    // The clock has not moved, so the line's end sends nothing and this flush makes the first
    // write, the one that fails. ENOSPC reaches the handler as 101.
    FlushConsole(console);
  });
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 101);
  EXPECT_EQ(outcome.standard_output, "");
  EXPECT_EQ(outcome.standard_error, "write failed");
}

}  // namespace
}  // namespace asc2grp
