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

// The same count for a list in UTF-16, its byte order mark dropped: by code units, the
// low or the high byte of each first. A last byte alone stops the run: it is not counted.
std::size_t CountUtf16Lines(std::string_view list, bool low_byte_first) {
  auto unit = [&](std::size_t at) {
    const unsigned first = static_cast<unsigned char>(list[at]);
    const unsigned second = static_cast<unsigned char>(list[at + 1]);
    return low_byte_first ? first | second << 8 : first << 8 | second;
  };
  std::size_t lines = 0;
  bool in_line = false;
  for (std::size_t at = 0; at + 1 < list.size() && unit(at) != 0x1A; at += 2) {
    if (unit(at) != 0x0D) {
      in_line = true;
      continue;
    }
    ++lines;
    in_line = false;
    if (at + 3 < list.size() && unit(at + 2) == 0x0A) at += 2;
  }
  return lines + (in_line ? 1 : 0);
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

// Where a run over a list in UTF-8 or UTF-16 ends when the list is not: the report, then
// back here.
void* stopped_run[5];

// A list in UTF-8 or UTF-16 may stop at a line that is not (`not_encoded` ends the report)
// or holds a character code page 437 lacks: the report names it, every group file before
// is whole and the one being made is as it was created, empty.
void CheckListStop(FakePlatform& fake, int status, std::string_view not_encoded) {
  Check(status == 1);
  std::string_view shown = fake.standard_output;
  std::size_t report = shown.rfind("\r\nProblem 110");
  Check(report != std::string_view::npos);
  std::string_view words = shown.substr(report + 2);
  Check(words.starts_with("Problem 1104: List line ") ||
        words.starts_with("Problem 1105: List line "));
  Check(words.ends_with(not_encoded) || words.ends_with(" holds a character code page 437 lacks."));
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

  // A UTF-16 byte order mark makes any list UTF-16.
  const bool utf16 = list.starts_with("\xFF\xFE") || list.starts_with("\xFE\xFF");

  FakePlatform fake;
  fake.standard_input = std::string(list);
  fake.read_limit = 1 + size % 7000;  // block edges fall anywhere
  // No stop is expected of a list in code page 437.
  fake.on_exit = [encoding, utf16, &fake](int status) {
    if (utf16) CheckListStop(fake, status, " is not UTF-16.");
    if (encoding == ListEncoding::CodePage437) std::abort();
    CheckListStop(fake, status, " is not UTF-8.");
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
  const std::size_t lines =
      utf16 ? CountUtf16Lines(list.substr(2), list[0] == '\xFF') : CountLines(counted);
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
