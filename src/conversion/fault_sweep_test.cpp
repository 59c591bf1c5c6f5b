// Every I/O operation of a typical conversion fails once, in turn: the run must end in
// the stop named for that operation, never in success, and leave every finished group
// file whole and the one being written a prefix of its content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

#include "console/console.h"
#include "conversion/conversion_run.h"
#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

constexpr std::string_view ListName = "list.txt";

constexpr int ListLines = 250;

// Every twentieth line is short: it adds no entry to its group file.
bool IsShortLine(int line) { return line % 20 == 7; }

// 250 lines, some short, so three groups with skipped entries among them.
std::string TypicalList() {
  std::string list;
  for (int i = 0; i < ListLines; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, IsShortLine(i) ? "short %d\r\n" : "Name %-15d Street %d\r\n",
                  i, i);
    list += line;
  }
  return list;
}

struct Configuration {
  const char* what;
  bool output_is_terminal;
  std::size_t read_limit;
  std::int64_t clock_step_milliseconds;  // on a terminal, how often a frame goes out
};

void Prepare(FakePlatform& fake, const Configuration& configuration) {
  fake.files[std::string(ListName)] = TypicalList();
  fake.standard_input = std::string(ListName) + "\nab\n";
  fake.output_is_terminal = configuration.output_is_terminal;
  fake.read_limit = configuration.read_limit;
  fake.clock_step_milliseconds = configuration.clock_step_milliseconds;
}

FakeOutcome Convert(FakePlatform& fake) {
  return RunToExit(fake, [](FakePlatform& platform) { ConversionRun(platform); });
}

// The worded report's last line, for a code that ReportAndStop shows.
std::string Report(int code, std::string_view message) {
  char shown[32];
  if (code >= 1 && code <= 20) {
    std::snprintf(shown, sizeof shown, "Dos Error %2d, while ", code);
    return std::string(shown) + std::string(message) + "\r\n";
  }
  std::snprintf(shown, sizeof shown, "Problem %4d: ", code);
  return std::string(shown) + std::string(message);
}

std::string RuntimeLine(int code, std::string_view site) {
  char line[48];
  std::snprintf(line, sizeof line, "Runtime error %03d at %.*s.\r\n", code,
                static_cast<int>(site.size()), site.data());
  return line;
}

// The counters 1 to `count`, each in two columns and a lone CR.
std::string Counters(std::size_t count) {
  std::string shown;
  for (std::size_t i = 1; i <= count; ++i) {
    char counter[8];
    std::snprintf(counter, sizeof counter, "%2zu\r", i);
    shown += counter;
  }
  return shown;
}

// The positions of group `group_number` whose "Writing" counters stand once its file took
// `stored` bytes: those before the first line whose entry is not in the file whole.
std::size_t PositionsStored(int group_number, std::size_t stored) {
  std::size_t whole = stored < 2 ? 0 : (stored - 2) / 91;
  const int first = 99 * group_number, end = std::min(first + 99, ListLines);
  for (int line = first; line < end; ++line) {
    if (IsShortLine(line)) continue;
    if (whole == 0) return static_cast<std::size_t>(line - first);
    --whole;
  }
  return static_cast<std::size_t>(end - first);
}

// The line after a stop that leaves the group file `name` holding `size` bytes.
std::string IncompleteLine(std::string_view name, std::size_t size) {
  return "asc2grp: " + std::string(name) + " is left incomplete (" + std::to_string(size) +
         (size == 1 ? " byte" : " bytes") + "); the group-loading program cannot read it.\n";
}

bool IsConsoleOutput(const FakeCall& call) {
  return call.target == "<stdout>" || call.target == "<stderr>";
}

// Where the console stands at each operation on a file or on standard input, in the order
// they are made: the length of `transcript` that the program's steps have written by then.
// Read off a run on a terminal that hands out every step at once, so that the console
// holds nothing back whenever such an operation is made.
std::vector<std::size_t> ConsoleAtEachFileCall(const Configuration& configuration,
                                               std::string& transcript) {
  FakePlatform fake;
  Prepare(fake, configuration);
  fake.output_is_terminal = true;
  fake.clock_step_milliseconds = FrameMilliseconds;
  FakeOutcome outcome = Convert(fake);
  EXPECT_EQ(outcome.status, 0);
  transcript = outcome.standard_output;
  std::vector<std::size_t> positions;
  for (const FakeCall& call : outcome.call_log) {
    if (!IsConsoleOutput(call)) positions.push_back(call.output_before);
  }
  return positions;
}

struct Fault {
  const char* what;
  int error_number;  // 0: the write stores half of its bytes
  int read_code, write_code;
};

struct ExpectedStop {
  int status;
  std::string console;  // all of standard output
  std::string standard_error;
};

// What the run must have shown when `call` failed with `fault`: `shown` is the console up
// to that operation, `written` the bytes the clean run wrote in it when it is a write.
ExpectedStop StopFor(const FakeCall& call, bool first_write_to_target, const Fault& fault,
                     const std::string& shown, std::string_view written) {
  const bool group_file = call.target.ends_with(".GRP");
  switch (call.operation) {
    case FakeOperation::Open:
      return {1, shown + "\r\n" + Report(fault.read_code, "Opening Ascii File."), ""};
    case FakeOperation::Create:
      return {1, shown + "\r\n" + Report(fault.write_code, "Opening Group file " + call.target),
              ""};
    case FakeOperation::Read:
      return {fault.read_code, shown,
              RuntimeLine(fault.read_code, call.target == "<stdin>" ? "0004:0002" : "0001:0001")};
    case FakeOperation::Write:
      if (!group_file) {
        // The console itself: what it wrote before, and half of this write when it is short.
        std::size_t stored = fault.error_number == 0 ? written.size() / 2 : 0;
        return {fault.write_code, shown + std::string(written.substr(0, stored)),
                RuntimeLine(fault.write_code, "0004:0001")};
      }
      // A group file's one write carries its header and its entries: a failure that stores
      // nothing is the header's report; a short write stores half, more than the header,
      // and the counters stop before the first entry not stored whole.
      if (first_write_to_target && fault.error_number != 0) {
        return {1, shown + "\r\n" + Report(1099, "Writing Group Header"), ""};
      }
      {
        const std::string group = call.target.substr(0, call.target.size() - 4);
        const int group_number = std::stoi(group.substr(2));
        return {fault.write_code,
                shown + "Writing " + group + "\r\n" +
                    Counters(PositionsStored(group_number, written.size() / 2)),
                RuntimeLine(fault.write_code, "0002:0001")};
      }
    case FakeOperation::Close:
      // The list was read: a fault in closing it is a read fault.
      if (!group_file) return {fault.read_code, shown, RuntimeLine(fault.read_code, "0001:0002")};
      return {fault.write_code, shown, RuntimeLine(fault.write_code, "0001:0003")};
    case FakeOperation::Empty:  // a fresh folder holds no file to empty
    case FakeOperation::Any:
      break;
  }
  ADD_FAILURE() << "no stop for " << call.target;
  return {};
}

TEST(FaultSweep, EveryOperationFailingInTurnEndsInItsStopAndLosesNoFinishedGroup) {
  const Fault faults[] = {{"ENOSPC", ENOSPC, 101, 101},
                          {"EIO", EIO, 161, 160},
                          {"EACCES", EACCES, 5, 5},
                          {"short write", 0, 0, 101}};
  for (const Configuration& configuration : {Configuration{"piped output", false, 4096, 0},
                                             Configuration{"terminal output", true, 1000, 1}}) {
    FakePlatform clean_platform;
    Prepare(clean_platform, configuration);
    const FakeOutcome clean = Convert(clean_platform);
    ASSERT_EQ(clean.status, 0) << configuration.what;
    ASSERT_EQ(clean.files.size(), 4u) << configuration.what;
    const std::vector<FakeCall>& calls = clean.call_log;
    // The list comes in reads of at most the fake's limit, so that faults fall on reads in
    // the middle of the list and its groups, as the block edges of a long list put them.
    const auto list_reads = std::count_if(calls.begin(), calls.end(), [](const FakeCall& call) {
      return call.operation == FakeOperation::Read && call.target == ListName;
    });
    EXPECT_GE(static_cast<std::size_t>(list_reads),
              (TypicalList().size() + configuration.read_limit - 1) / configuration.read_limit)
        << configuration.what;
    std::string transcript;
    const std::vector<std::size_t> console_at = ConsoleAtEachFileCall(configuration, transcript);
    ASSERT_EQ(transcript, clean.standard_output) << configuration.what;

    for (const Fault& fault : faults) {
      std::set<std::string> written_to, closed, created;
      std::size_t file_calls = 0;
      for (std::size_t k = 1; k <= calls.size(); ++k) {
        const FakeCall& call = calls[k - 1];
        // The console up to this operation, and the bytes it writes when it is a write.
        std::string shown = transcript.substr(0, call.output_before);
        std::string_view written;
        if (IsConsoleOutput(call)) {
          std::size_t end = k < calls.size() ? calls[k].output_before : transcript.size();
          written =
              std::string_view(transcript).substr(call.output_before, end - call.output_before);
        } else {
          if (call.operation == FakeOperation::Write) written = clean.files.at(call.target);
          ASSERT_LT(file_calls, console_at.size()) << configuration.what;
          shown = transcript.substr(0, console_at[file_calls++]);
        }
        const bool first_write =
            call.operation == FakeOperation::Write && written_to.insert(call.target).second;
        if (fault.error_number == 0 && call.operation != FakeOperation::Write) {
          if (call.operation == FakeOperation::Close) closed.insert(call.target);
          if (call.operation == FakeOperation::Create) created.insert(call.target);
          continue;  // only a write can store part of its bytes
        }
        const std::string context = std::string(configuration.what) + ", " + fault.what +
                                    " at operation " + std::to_string(k) + " (" + call.target + ")";
        FakePlatform fake;
        Prepare(fake, configuration);
        if (fault.error_number == 0) {
          fake.ShortWriteAt(k);
        } else {
          fake.FailCall(k, fault.error_number);
        }
        FakeOutcome outcome = Convert(fake);
        ExpectedStop expected = StopFor(call, first_write, fault, shown, written);
        // A group file created and not closed is named after the stop, with what it holds.
        for (const std::string& name : created) {
          if (!closed.contains(name)) {
            expected.standard_error += IncompleteLine(name, outcome.files[name].size());
          }
        }

        EXPECT_TRUE(outcome.exited) << context << ": ended by signal " << -outcome.status;
        EXPECT_EQ(outcome.status, expected.status) << context;
        EXPECT_EQ(outcome.standard_error, expected.standard_error) << context;
        EXPECT_EQ(outcome.standard_output, expected.console) << context;
        EXPECT_EQ(outcome.files[std::string(ListName)], clean.files.at(std::string(ListName)))
            << context;
        for (const auto& [name, content] : outcome.files) {
          if (name == ListName) continue;
          ASSERT_TRUE(clean.files.contains(name)) << context << ": " << name;
          const std::string& whole = clean.files.at(name);
          if (closed.contains(name)) {
            EXPECT_EQ(content, whole) << context << ": " << name << " was finished";
          } else {
            EXPECT_TRUE(created.contains(name) || call.operation == FakeOperation::Create)
                << context << ": " << name;
            EXPECT_EQ(whole.substr(0, content.size()), content) << context << ": " << name;
          }
        }
        for (const std::string& name : closed) {
          EXPECT_TRUE(outcome.files.contains(name)) << context << ": " << name << " is gone";
        }
        if (call.operation == FakeOperation::Close) closed.insert(call.target);
        if (call.operation == FakeOperation::Create) created.insert(call.target);
      }
    }
  }
}

}  // namespace
}  // namespace asc2grp
