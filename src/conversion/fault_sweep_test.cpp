// Every I/O operation of a typical conversion fails once, in turn: the run must end in
// the stop named for that operation, never in success, and leave every finished group
// file whole and the one being written a prefix of its content.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

#include "conversion/conversion_run.h"
#include "platform/fake_platform.h"

namespace asc2grp {
namespace {

constexpr std::string_view ListName = "list.txt";

// 250 lines, some short, so three groups with skipped entries among them.
std::string TypicalList() {
  std::string list;
  for (int i = 0; i < 250; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, i % 20 == 7 ? "short %d\r\n" : "Name %-15d Street %d\r\n", i,
                  i);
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

FakePlatform PreparedPlatform(const Configuration& configuration) {
  FakePlatform fake;
  fake.files[std::string(ListName)] = TypicalList();
  fake.standard_input = std::string(ListName) + "\nab\n";
  fake.output_is_terminal = configuration.output_is_terminal;
  fake.read_limit = configuration.read_limit;
  fake.clock_step_milliseconds = configuration.clock_step_milliseconds;
  return fake;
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

struct Fault {
  const char* what;
  int error_number;  // 0: the write stores half of its bytes
  int read_code, write_code;
};

struct ExpectedStop {
  int status;
  std::string console_end;
  std::string standard_error;
};

// The stop that the failure of `call` must end in.
ExpectedStop StopFor(const FakeCall& call, bool first_write_to_target, const Fault& fault) {
  const bool group_file = call.target.ends_with(".GRP");
  switch (call.operation) {
    case FakeOperation::Open:
      return {1, Report(fault.read_code, "Opening Ascii File."), ""};
    case FakeOperation::Create:
      return {1, Report(fault.write_code, "Opening Group file " + call.target), ""};
    case FakeOperation::Read:
      return {fault.read_code, "",
              RuntimeLine(fault.read_code, call.target == "<stdin>" ? "0004:0002" : "0001:0001")};
    case FakeOperation::Write:
      // A group file's one write carries its header and its entries: a failure that stores
      // nothing is the header's report; a short write stores half, more than the header.
      if (group_file && first_write_to_target && fault.error_number != 0) {
        return {1, Report(1099, "Writing Group Header"), ""};
      }
      return {fault.write_code, "",
              RuntimeLine(fault.write_code, group_file ? "0002:0001" : "0004:0001")};
    case FakeOperation::Close:
      // The list was read: a fault in closing it is a read fault.
      if (!group_file) return {fault.read_code, "", RuntimeLine(fault.read_code, "0001:0002")};
      return {fault.write_code, "", RuntimeLine(fault.write_code, "0001:0003")};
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
    FakePlatform clean_platform = PreparedPlatform(configuration);
    const FakeOutcome clean = Convert(clean_platform);
    ASSERT_EQ(clean.status, 0) << configuration.what;
    ASSERT_EQ(clean.files.size(), 4u) << configuration.what;
    const std::vector<FakeCall>& calls = clean.call_log;

    for (const Fault& fault : faults) {
      std::set<std::string> written_to, closed, created;
      for (std::size_t k = 1; k <= calls.size(); ++k) {
        const FakeCall& call = calls[k - 1];
        const bool first_write =
            call.operation == FakeOperation::Write && written_to.insert(call.target).second;
        if (fault.error_number == 0 && call.operation != FakeOperation::Write) {
          if (call.operation == FakeOperation::Close) closed.insert(call.target);
          if (call.operation == FakeOperation::Create) created.insert(call.target);
          continue;  // only a write can store part of its bytes
        }
        const std::string context = std::string(configuration.what) + ", " + fault.what +
                                    " at operation " + std::to_string(k) + " (" + call.target + ")";
        FakePlatform fake = PreparedPlatform(configuration);
        if (fault.error_number == 0) {
          fake.ShortWriteAt(k);
        } else {
          fake.FailCall(k, fault.error_number);
        }
        FakeOutcome outcome = Convert(fake);
        ExpectedStop expected = StopFor(call, first_write, fault);

        EXPECT_TRUE(outcome.exited) << context << ": ended by signal " << -outcome.status;
        EXPECT_EQ(outcome.status, expected.status) << context;
        EXPECT_EQ(outcome.standard_error, expected.standard_error) << context;
        EXPECT_TRUE(std::string_view(outcome.standard_output).ends_with(expected.console_end))
            << context << ": " << outcome.standard_output;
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
