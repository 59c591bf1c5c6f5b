/*
 * Checks the counters' exact bytes on a fake console, singly and as a run.
 */
#include "conversion/progress_counters.h"

#include <gtest/gtest.h>

#include "console/console_on_fake.h"
#include "conversion/fatal_stops.h"
#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

// 99 is the last count copied from CounterRun; 100 goes through WriteNumber and takes three
// columns.
TEST(WriteCounter, WritesTheCountInTwoColumnsAndAReturn) {
  FakePlatform fake;
  ConsoleOnFake on(fake, StopOnConsoleFailure);
  for (std::size_t count : {0u, 7u, 10u, 42u, 99u, 100u}) WriteCounter(on.console, count);
  FlushConsole(on.console);
  EXPECT_EQ(fake.standard_output, " 0\r 7\r10\r42\r99\r100\r");
}

// Whether or not the output is a terminal, the twelve counters must reach it as one write, not
// twelve.
TEST(WriteCounters, WritesTheRunOfCountersInOneStep) {
  for (bool terminal : {false, true}) {
    FakePlatform fake;
    fake.output_is_terminal = terminal;
    ConsoleOnFake on(fake, StopOnConsoleFailure);
    WriteCounters(on.console, 12);
    FlushConsole(on.console);
    EXPECT_EQ(fake.standard_output, " 1\r 2\r 3\r 4\r 5\r 6\r 7\r 8\r 9\r10\r11\r12\r");
    EXPECT_EQ(fake.CallsOn(FakeOperation::Write, "<stdout>"), 1u) << terminal;
  }
}

}  // namespace
}  // namespace asc2grp
