// Feeds any bytes through the whole conversion on the in-memory platform: the first line
// is the group identifier, the rest the list. Checks every group file's structure and
// that the console and the files agree with the number of lines in the list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "conversion/conversion_run.h"
#include "conversion/fatal_stops.h"
#include "conversion/group_conversion.h"
#include "groupfile/group_format.h"
#include "grpview/group_view.h"
#include "platform/fake_platform.h"
#include "text/text_helpers.h"

namespace asc2grp {
namespace {

// Lines of the list counted straight from the format: up to the first Ctrl-Z, a line
// ends at each CR (with an LF right after it), and bytes after the last line end are
// one more line.
std::size_t CountLines(std::string_view list) {
  list = list.substr(0, list.find('\x1a'));
  std::size_t lines = 0;
  std::size_t start = 0;
  for (std::size_t at = list.find('\r'); at != std::string_view::npos;
       at = list.find('\r', start)) {
    ++lines;
    start = at + 1;
    if (start < list.size() && list[start] == '\n') ++start;
  }
  return lines + (start < list.size() ? 1 : 0);
}

void Check(bool holds) {
  if (!holds) std::abort();
}

std::string Counters(std::size_t count) {
  std::string shown;
  for (std::size_t i = 1; i <= count; ++i) {
    shown += i < 10 ? " " : "";
    shown += std::to_string(i) + "\r";
  }
  return shown;
}

// A group file is what the viewer takes for valid, and holds no more entries than its
// group had lines.
void CheckMadeGroupFile(const std::string& file, std::size_t lines_in_group) {
  GroupFileCheck check = CheckGroupFile(file);
  Check(check.valid && check.count <= lines_in_group);
}

// Where a run over a list in UTF-8 ends when the list is not: the report, then back here.
void* stopped_run[5];

// A list in UTF-8 may stop at a line that is not UTF-8 or holds a character code page 437
// lacks: the report names it, every group file before is whole and the one being made is
// as it was created, empty.
void CheckUtf8Stop(FakePlatform& fake, int status) {
  Check(status == 1);
  std::string_view shown = fake.standard_output;
  std::size_t report = shown.rfind("\r\nProblem 110");
  Check(report != std::string_view::npos);
  std::string_view words = shown.substr(report + 2);
  Check(words.starts_with("Problem 1104: List line ") ||
        words.starts_with("Problem 1105: List line "));
  Check(words.ends_with(" is not UTF-8.") ||
        words.ends_with(" holds a character code page 437 lacks."));
  std::size_t empty_files = 0;
  for (const auto& [name, content] : fake.files) {
    if (content.empty()) {
      ++empty_files;
      continue;
    }
    CheckMadeGroupFile(content, GroupCapacity);
  }
  Check(empty_files == 1);
  __builtin_longjmp(stopped_run, 1);
}

}  // namespace
}  // namespace asc2grp

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace asc2grp;
  // The first byte's lowest bit: is the list UTF-8 (asc2grp --utf8)?
  if (size == 0) return -1;
  const ListEncoding encoding = (data[0] & 1) != 0 ? ListEncoding::Utf8 : ListEncoding::CodePage437;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const GroupId group_id(input.substr(0, line_end));
  const std::string_view list = input.substr(line_end + 1);
  // The run refuses such an identifier before any file is touched; the group limit needs
  // more lines than an input this size holds.
  if (!IsSafeGroupId(group_id, PosixFileNameRules) || list.size() > 64 * 1024) return -1;

  FakePlatform fake;
  fake.standard_input = std::string(list);
  fake.read_limit = 1 + size % 7000;  // block edges fall anywhere
  // No stop is expected of a list in code page 437.
  fake.on_exit = [encoding, &fake](int status) {
    if (encoding == ListEncoding::CodePage437) std::abort();
    CheckUtf8Stop(fake, status);
  };
  InputBuffer typed;
  Console console = StartConsole(fake, typed, StopOnConsoleFailure);
  if (__builtin_setjmp(stopped_run) != 0) return 0;
  ConvertGroups(console, group_id, typed, encoding);
  FlushConsole(console);

  // A list in UTF-8 loses its byte order mark before its lines are counted.
  std::string_view counted = list;
  if (encoding == ListEncoding::Utf8 && counted.starts_with("\xEF\xBB\xBF"))
    counted.remove_prefix(3);
  const std::size_t lines = CountLines(counted);
  const std::size_t groups = (lines + GroupCapacity - 1) / GroupCapacity;
  Check(fake.files.size() == groups);
  std::string expected_console;
  const GroupId shown_id = UpperText(group_id);
  for (std::size_t group = 0; group < groups; ++group) {
    const std::size_t in_group = std::min(GroupCapacity, lines - group * GroupCapacity);
    const GroupFileName name = MakeGroupFileName(group_id, static_cast<GroupNumber>(group));
    auto file = fake.files.find(std::string(name.View()));
    Check(file != fake.files.end());
    CheckMadeGroupFile(file->second, in_group);
    const std::string shown = std::string(shown_id.View()) + std::to_string(group);
    expected_console += "Opening Group File Name: " + std::string(name.View()) + "\r\n" +
                        "Reading for " + shown + "\r\n" + Counters(in_group) + "\r\n" + "Writing " +
                        shown + "\r\n" + Counters(in_group) + "\r\n\r\n";
  }
  Check(fake.standard_output == expected_console);
  return 0;
}
