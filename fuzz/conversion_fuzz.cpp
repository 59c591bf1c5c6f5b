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

void CheckGroupFile(const std::string& file, std::size_t lines_in_group) {
  Check(file.size() >= GroupHeaderSize);
  std::size_t count = static_cast<unsigned char>(file[0]) |
                      static_cast<std::size_t>(static_cast<unsigned char>(file[1])) << 8;
  Check(count <= GroupCapacity && count <= lines_in_group);
  Check(file.size() == GroupFileSize(count));
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view entry(file.data() + GroupHeaderSize + i * GroupEntrySize, GroupEntrySize);
    Check(entry[Column2Offset - 1] == '\0' && entry[Column3Offset - 1] == '\0');
    Check(entry[Column4Offset - 1] == '\0' && entry[EntryMarkOffset - 1] == '\0');
    Check(entry.substr(EntryMarkOffset) == std::string_view("J\0\0\0\0", 5));
  }
}

}  // namespace
}  // namespace asc2grp

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace asc2grp;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const GroupId group_id(input.substr(0, line_end));
  const std::string_view list = input.substr(line_end + 1);
  // The run refuses such an identifier before any file is touched; the group limit needs
  // more lines than an input this size holds.
  if (!IsSafeGroupId(group_id) || list.size() > 64 * 1024) return -1;

  FakePlatform fake;
  fake.standard_input = std::string(list);
  fake.read_limit = 1 + size % 7000;                        // block edges fall anywhere
  fake.on_exit = [](FakePlatform&, int) { std::abort(); };  // no stop is expected
  InputBuffer typed;
  Console console = StartConsole(fake, typed, StopOnConsoleFailure);
  ConvertGroups(console, group_id, typed);
  FlushConsole(console);

  const std::size_t lines = CountLines(list);
  const std::size_t groups = (lines + GroupCapacity - 1) / GroupCapacity;
  Check(fake.files.size() == groups);
  std::string expected_console;
  const GroupId shown_id = UpperText(group_id);
  for (std::size_t group = 0; group < groups; ++group) {
    const std::size_t in_group = std::min(GroupCapacity, lines - group * GroupCapacity);
    const GroupFileName name = MakeGroupFileName(group_id, static_cast<GroupNumber>(group));
    auto file = fake.files.find(std::string(name.View()));
    Check(file != fake.files.end());
    CheckGroupFile(file->second, in_group);
    const std::string shown = std::string(shown_id.View()) + std::to_string(group);
    expected_console += "Opening Group File Name: " + std::string(name.View()) + "\r\n" +
                        "Reading for " + shown + "\r\n" + Counters(in_group) + "\r\n" + "Writing " +
                        shown + "\r\n" + Counters(in_group) + "\r\n\r\n";
  }
  Check(fake.standard_output == expected_console);
  return 0;
}
