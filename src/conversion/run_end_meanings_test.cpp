#include "conversion/run_end_meanings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_codes.h"
#include "text/number_layout.h"

namespace asc2grp {
namespace {

using Lines = std::vector<std::string>;

// The lines of the source folder's file `name`, each without its line end.
Lines ReadLines(std::string_view name) {
  std::ifstream file(std::string(ASC2GRP_SOURCE_DIR) + "/" + std::string(name));
  EXPECT_TRUE(file.is_open()) << name;
  Lines lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The lines of the man page section `name`, below its heading.
Lines ManSection(const Lines& page, std::string_view name) {
  auto heading = std::find(page.begin(), page.end(), ".SH " + std::string(name));
  EXPECT_NE(heading, page.end()) << name;
  if (heading == page.end()) return {};
  auto end = std::find_if(heading + 1, page.end(),
                          [](const std::string& line) { return line.starts_with(".SH "); });
  return {heading + 1, end};
}

// A roff text with its escapes of a hyphen and a backslash undone.
std::string Unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == 'e')) {
      plain += text[++i] == '-' ? '-' : '\\';
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// The text a font request such as `.B "Problem 1099: Writing Group Header"` or
// `.BI "Problem 1104: List line " N " is not UTF-8."` sets, each italic part (a part that
// differs from run to run) in angle brackets as the table writes it. "" for any other line.
std::string FontRequestText(std::string_view line) {
  std::size_t blank = line.find(' ');
  std::string_view request = line.substr(0, blank);
  bool alternating = request == ".BI" || request == ".IB" || request == ".BR" || request == ".RB";
  if (request != ".B" && request != ".I" && !alternating) return "";
  std::vector<std::string> arguments;
  for (std::size_t at = blank; at < line.size();) {
    if (line[at] == ' ') {
      ++at;
    } else if (line[at] == '"') {
      std::size_t close = line.find('"', at + 1);
      arguments.push_back(Unescaped(line.substr(at + 1, close - at - 1)));
      at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      std::size_t end = std::min(line.find(' ', at), line.size());
      arguments.push_back(Unescaped(line.substr(at, end - at)));
      at = end;
    }
  }
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    char font = alternating ? request[1 + i % 2] : request[1];
    if (!alternating && i != 0) text += ' ';
    text += font == 'I' ? "<" + arguments[i] + ">" : arguments[i];
  }
  return text;
}

// The tag of every tagged paragraph (.TP) of a man page section.
Lines TaggedParagraphs(const Lines& section) {
  Lines tags;
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] == ".TP") tags.push_back(FontRequestText(section[i + 1]));
  }
  return tags;
}

// A table row `| a | b |` of the README as its cells, without their marks of code.
Lines TableCells(std::string_view row) {
  std::string plain;
  std::remove_copy(row.begin(), row.end(), std::back_inserter(plain), '`');
  Lines cells;
  std::string_view rest = plain;
  rest.remove_prefix(std::min<std::size_t>(2, rest.size()));
  while (!rest.empty()) {
    std::size_t end = rest.find(" |");
    cells.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(rest.size(), end + 2));
    if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  }
  return cells;
}

// The rows of the README table under the header row `header`, as cells.
std::vector<Lines> ReadmeTable(const Lines& readme, std::string_view header) {
  auto row = std::find(readme.begin(), readme.end(), header);
  EXPECT_NE(row, readme.end()) << header;
  std::vector<Lines> rows;
  if (row == readme.end()) return rows;
  for (row += 2; row != readme.end() && row->starts_with("|"); ++row) {
    rows.push_back(TableCells(*row));
  }
  return rows;
}

// The codes and names of a list such as "2 file not found, 3 path not found (a folder), 4
// too many open files." that starts `text`: what stands in brackets is left out, and the
// list ends at its first full stop.
Lines ListedCodes(std::string_view text) {
  std::string plain;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (depth == 0) plain += c;
    if (c == ')') --depth;
  }
  plain = plain.substr(0, plain.find('.'));
  Lines codes;
  std::string_view rest = plain;
  while (!rest.empty()) {
    std::size_t end = rest.find(',');
    std::string_view item = rest.substr(0, end);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    std::string code;
    for (std::size_t i = 0; i < item.size(); ++i) {
      // Words may be broken over lines: one blank between any two.
      if (item[i] != ' ' || item[i - 1] != ' ') code += item[i];
    }
    codes.push_back(code);
    rest.remove_prefix(std::min(rest.size(), end == std::string_view::npos ? end : end + 1));
  }
  return codes;
}

// The lines after the first that holds `lead`, from just after it, joined by blanks, up to
// the first line that is empty or a request.
std::string TextAfter(const Lines& lines, std::string_view lead) {
  auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(lead) != std::string::npos;
  });
  EXPECT_NE(first, lines.end()) << lead;
  if (first == lines.end()) return "";
  std::string text = first->substr(first->find(lead) + lead.size());
  for (auto line = first + 1; line != lines.end() && !line->empty() && !line->starts_with(".");
       ++line) {
    text += " " + *line;
  }
  return text;
}

// Whether `text` is `report` with each part in angle brackets filled by a word.
bool FillsReport(std::string_view report, std::string_view text) {
  std::size_t open = report.find('<');
  if (open == std::string_view::npos) return report == text;
  if (!text.starts_with(report.substr(0, open))) return false;
  std::string_view rest = report.substr(report.find('>', open) + 1);
  text.remove_prefix(open);
  for (std::size_t length = 1; length <= text.size() && text[length - 1] != ' '; ++length) {
    if (FillsReport(rest, text.substr(length))) return true;
  }
  return false;
}

// What `listed` holds that `table` lacks, each time over.
Lines Lacking(Lines listed, Lines table) {
  std::sort(listed.begin(), listed.end());
  std::sort(table.begin(), table.end());
  Lines lacking;
  std::set_difference(listed.begin(), listed.end(), table.begin(), table.end(),
                      std::back_inserter(lacking));
  return lacking;
}

// Compares the two lists as sets that count each entry as often as it stands.
void ExpectSameEntries(const Lines& table, const Lines& listed, std::string_view where) {
  EXPECT_EQ(Lacking(table, listed), Lines{}) << "in the table, not in " << where;
  EXPECT_EQ(Lacking(listed, table), Lines{}) << "in " << where << ", not in the table";
}

Lines TableReports() {
  Lines reports;
  for (const WordedReport& report : WordedReports) reports.emplace_back(report.report);
  return reports;
}

Lines TableCodes() {
  Lines codes;
  for (const RuntimeStopCode& code : RuntimeStopCodes) {
    codes.push_back(std::to_string(code.code) + " " + std::string(code.name));
  }
  return codes;
}

Lines TableSites() {
  Lines sites;
  for (const RuntimeStopSite& site : RuntimeStopSites) {
    sites.push_back(std::string(StopSiteText(site.site).View()) + " " + std::string(site.check));
  }
  return sites;
}

TEST(RunEndMeanings, EveryCodeOfTheProgramsHasItsReport) {
  for (ErrorCode code : ProgramCodes) {
    std::array<char, MaxNumberLength> digits;
    std::size_t length = LayOutNumber(code, {.width = 4}, digits);
    std::string start = "Problem " + std::string(digits.data(), length) + ": ";
    EXPECT_TRUE(
        std::any_of(WordedReports.begin(), WordedReports.end(),
                    [&](const WordedReport& report) { return report.report.starts_with(start); }))
        << code;
  }
}

// The page knows a report by its text up to the first part that differs from run to run
// and takes the first that starts the report line: no such start may start another.
TEST(RunEndMeanings, NoReportInThePageIsTakenForAnother) {
  for (const WordedReport& one : WordedReports) {
    for (const WordedReport& other : WordedReports) {
      if (&one == &other || one.hosts != ReportHosts::Every || other.hosts != ReportHosts::Every) {
        continue;
      }
      // The page knows a report by its text before the first part that differs from run to
      // run and after the last.
      std::string_view start = one.report.substr(0, one.report.find('<'));
      std::string_view end = one.report.find('<') == std::string_view::npos
                                 ? std::string_view()
                                 : one.report.substr(one.report.rfind('>') + 1);
      EXPECT_FALSE(other.report.starts_with(start) && other.report.ends_with(end))
          << one.report << " / " << other.report;
    }
  }
}

// The man page's DIAGNOSTICS gives every report a tagged paragraph of its own, and the
// runtime stop's codes and sites; EXIT STATUS a tagged paragraph to each status.
TEST(RunEndMeanings, TheManPageListsTheTablesReportsCodesSitesAndStatuses) {
  const Lines page = ReadLines("man/asc2grp.1");
  const Lines diagnostics = ManSection(page, "DIAGNOSTICS");
  ExpectSameEntries(TableReports(), TaggedParagraphs(diagnostics), "the man page's reports");

  ExpectSameEntries(TableCodes(), ListedCodes(TextAfter(diagnostics, "is the error code:")),
                    "the man page's codes");

  // The sites are a table whose rows follow the line of its columns' formats, which ends
  // in a full stop.
  auto table = std::find(diagnostics.begin(), diagnostics.end(), ".TS");
  auto table_end = std::find(table, diagnostics.end(), ".TE");
  auto row =
      std::find_if(table, table_end, [](const std::string& line) { return line.ends_with("."); });
  Lines sites;
  for (row = row == table_end ? row : row + 1; row != table_end; ++row) {
    std::string site = *row;
    std::replace(site.begin(), site.end(), '\t', ' ');
    sites.push_back(site);
  }
  ExpectSameEntries(TableSites(), sites, "the man page's sites");

  Lines statuses = {"<NNN>"};  // any other: a runtime stop's code
  for (const ExitStatusMeaning& status : ExitStatusMeanings) {
    statuses.push_back(std::to_string(status.status));
  }
  ExpectSameEntries(statuses, TaggedParagraphs(ManSection(page, "EXIT STATUS")),
                    "the man page's exit statuses");
}

// The README's tables hold the table's words; its reports show each part that differs
// from run to run as an example (AB0.GRP for <name>).
TEST(RunEndMeanings, TheReadmeHoldsTheTablesWords) {
  const Lines readme = ReadLines("README.md");

  Lines statuses = {"any other | " + std::string(RuntimeStopMeaning)};
  for (const ExitStatusMeaning& status : ExitStatusMeanings) {
    statuses.push_back(std::to_string(status.status) + " | " + std::string(status.meaning));
  }
  Lines listed;
  for (const Lines& row : ReadmeTable(readme, "| exit status | what happened |")) {
    listed.push_back(row.at(0) + " | " + row.at(1));
  }
  ExpectSameEntries(statuses, listed, "the README's exit statuses");

  Lines reports;
  for (const WordedReport& report : WordedReports) {
    reports.push_back(std::string(report.report) + " | " + std::string(report.cause));
  }
  listed.clear();
  for (const Lines& row : ReadmeTable(readme, "| report | cause |")) {
    auto filled = std::find_if(
        WordedReports.begin(), WordedReports.end(),
        [&](const WordedReport& report) { return FillsReport(report.report, row.at(0)); });
    std::string shown = filled != WordedReports.end() ? std::string(filled->report) : row.at(0);
    listed.push_back(shown + " | " + row.at(1));
  }
  ExpectSameEntries(reports, listed, "the README's reports");

  ExpectSameEntries(TableCodes(), ListedCodes(TextAfter(readme, "The codes: ")),
                    "the README's codes");

  listed.clear();
  for (const Lines& row : ReadmeTable(readme, "| site | check |")) {
    listed.push_back(row.at(0) + " " + row.at(1));
  }
  ExpectSameEntries(TableSites(), listed, "the README's sites");
}

// The DOS package's README.TXT, plain text, names each report that can come on DOS on a
// line of its own, as the screen shows it (each part that differs from run to run as an
// example), the runtime stop's codes and sites, and each ERRORLEVEL in the table's words.
TEST(RunEndMeanings, TheDosReadmeHoldsTheTablesReportsCodesSitesAndStatuses) {
  const Lines readme = ReadLines("packaging/dos_readme.txt");

  Lines reports;
  for (const WordedReport& report : WordedReports) {
    if (report.hosts != ReportHosts::WindowsOnly) reports.emplace_back(report.report);
  }
  Lines listed;
  for (const std::string& line : readme) {
    if (!line.starts_with("  Dos Error ") && !line.starts_with("  Problem ")) continue;
    const std::string shown = line.substr(2);
    auto filled =
        std::find_if(WordedReports.begin(), WordedReports.end(),
                     [&](const WordedReport& report) { return FillsReport(report.report, shown); });
    listed.push_back(filled != WordedReports.end() ? std::string(filled->report) : shown);
  }
  ExpectSameEntries(reports, listed, "the DOS README's reports");

  ExpectSameEntries(TableCodes(), ListedCodes(TextAfter(readme, "The codes: ")),
                    "the DOS README's codes");

  // Each site on a line of its own, two blanks before it and two after.
  listed.clear();
  for (const std::string& line : readme) {
    if (line.size() > 13 && line.starts_with("  000")) {
      listed.push_back(line.substr(2, 9) + " " + line.substr(13));
    }
  }
  ExpectSameEntries(TableSites(), listed, "the DOS README's sites");

  for (const ExitStatusMeaning& status : ExitStatusMeanings) {
    EXPECT_EQ(TextAfter(readme, "ERRORLEVEL " + std::to_string(status.status) + ": "),
              status.meaning);
  }
  EXPECT_EQ(TextAfter(readme, "Any other ERRORLEVEL: "), RuntimeStopMeaning);
}

}  // namespace
}  // namespace asc2grp
