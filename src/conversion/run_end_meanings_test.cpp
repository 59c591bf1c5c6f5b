#include "conversion/run_end_meanings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/printed_messages.h"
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

// A roff text with its escapes of a hyphen, a backslash and a double quote undone.
std::string Unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with("\\(dq")) {
      plain += '"';
      i += 3;
    } else if (text[i] == '\\' && i + 1 < text.size() &&
               (text[i + 1] == '-' || text[i + 1] == 'e')) {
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

// The tag of every tagged paragraph (.TP) of a man page section, and each further tag
// (.TQ) that shares its paragraph.
Lines TaggedParagraphs(const Lines& section) {
  Lines tags;
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] == ".TP" || section[i] == ".TQ") {
      tags.push_back(FontRequestText(section[i + 1]));
    }
  }
  return tags;
}

// Whether `text` is a line a program prints on standard error in its own name.
bool IsProgramsMessage(std::string_view text) {
  return text.starts_with("asc2grp: ") || text.starts_with("grpview: ");
}

// What a man page section lists as messages and reports: the tag of every tagged
// paragraph, and every item of a bulleted list (.IP) that opens with a line the program
// prints in its own name, set in a font of its own.
Lines ListedMessages(const Lines& section) {
  Lines listed = TaggedParagraphs(section);
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (!section[i].starts_with(".IP")) continue;
    std::string text = FontRequestText(section[i + 1]);
    if (IsProgramsMessage(text)) listed.push_back(text);
  }
  return listed;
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
  // A part that ends the text may hold blanks: the system's own reason for a failure.
  if (rest.empty()) return !text.empty();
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

Lines TableMessages(MessageProgram program) {
  Lines messages;
  for (const PrintedMessage& message : PrintedMessages) {
    if (message.program == program) messages.emplace_back(message.text);
  }
  return messages;
}

// A string literal of a source file, with the line it starts on.
struct SourceText {
  std::string text;
  int line;
};

// The string literals of the C++ source `code`, each run of adjacent ones joined into one
// and its escapes undone, but those of a help text (the initializer of a `HelpText`) and
// of a static_assert: the texts the code may print.
std::vector<SourceText> PrintableLiterals(std::string_view code) {
  std::vector<SourceText> texts;
  std::string statement;  // the code since the last ; { or }, without its literals
  bool joining = false;   // the last token was a literal
  bool skipping = false;  // the literals being joined are skipped
  int line = 1;
  for (std::size_t at = 0; at < code.size();) {
    const char c = code[at];
    if (code.substr(at, 2) == "//" || (c == '#' && (at == 0 || code[at - 1] == '\n'))) {
      at = std::min(code.find('\n', at), code.size());
    } else if (code.substr(at, 2) == "/*") {
      std::size_t end = std::min(code.find("*/", at + 2), code.size());
      line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(at),
                                          code.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      at = end + 2;
    } else if (c == '\'') {
      for (++at; at < code.size() && code[at] != '\''; ++at) {
        if (code[at] == '\\') ++at;
      }
      ++at;
      joining = false;
      statement += ' ';
    } else if (c == '"') {
      std::string text;
      for (++at; at < code.size() && code[at] != '"'; ++at) {
        if (code[at] != '\\' || at + 1 == code.size()) {
          text += code[at];
          continue;
        }
        const char escaped = code[++at];
        if (escaped == 'x') {
          int value = 0;
          for (int digit = 0; digit < 2 && at + 1 < code.size() &&
                              std::isxdigit(static_cast<unsigned char>(code[at + 1]));
               ++digit) {
            const char hex = code[++at];
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(hex))
                                      ? hex - '0'
                                      : std::tolower(static_cast<unsigned char>(hex)) - 'a' + 10);
          }
          text += static_cast<char>(value);
        } else {
          text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
        }
      }
      ++at;
      if (!joining) {
        skipping = statement.find("HelpText") != std::string::npos ||
                   statement.find("static_assert") != std::string::npos;
        if (!skipping) texts.push_back({"", line});
      }
      if (!skipping) texts.back().text += text;
      joining = true;
    } else {
      if (c == '\n') ++line;
      if (c == ';' || c == '{' || c == '}') statement.clear();
      if (c != ' ' && c != '\n' && c != '\t') joining = false;
      statement += c;
      ++at;
    }
  }
  return texts;
}

// What the programs print that is no message: the dialogue, grpview's table, its JSON and
// its verdicts for the page, and the names it shows; and what they only compare: the
// first bytes of files that are no text.
constexpr std::array<std::string_view, 27> NoMessages = {
    "PK\x03\x04",
    "%PDF-",
    "GIF8",
    "\x89PNG",
    "ASCII input file name: ",
    "Group ID [up to 5 letters]: ",
    "Opening Group File Name: ",
    "Reading for ",
    "Writing ",
    " The Conversion program has ended succesfully. ",
    ".GRP",
    "(standard input)",
    ": 1 entry",
    " entries",
    " #  column 1             | column 2                    | column 3                    | "
    "column 4",
    "{\"files\": [",
    "{\"name\": ",
    ", \"valid\": false, \"fault\": {\"offset\": ",
    "null",
    ", \"message\": ",
    ", \"valid\": true, \"count\": ",
    ", \"entries\": [",
    "{\"column1\": ",
    ", \"column2\": ",
    ", \"column3\": ",
    ", \"column4\": ",
    "invalid",
};

// Whether a piece of a literal says something: it holds two letters in a row. An option's
// name (--raw) counts: it stands in the messages that name it, or is only compared.
bool SaysSomething(std::string_view piece) {
  for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(piece[i])) &&
        std::isalpha(static_cast<unsigned char>(piece[i + 1]))) {
      return true;
    }
  }
  return false;
}

bool IsOptionName(std::string_view piece) {
  return piece.starts_with("-") &&
         piece.find_first_not_of("-abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos;
}

// Every text that the sources of the programs' own code print must stand in one of the
// tables, where the man pages and the README are held to it: a message added to the code
// without its line in the table fails here, and one in the table without its line in the
// docs fails below. Each literal is cut at its line ends, and each piece that says
// something must be a part of a message, a report, the runtime stop's line or a text that
// is no message. The tables' own files, the tests and the in-memory host are not read.
TEST(RunEndMeanings, EveryTextTheProgramsPrintIsInTheTables) {
  Lines known(NoMessages.begin(), NoMessages.end());
  known.emplace_back(RuntimeStopLine);
  for (const WordedReport& report : WordedReports) known.emplace_back(report.report);
  for (const PrintedMessage& message : PrintedMessages) known.emplace_back(message.text);
  namespace fs = std::filesystem;
  const fs::path source = fs::path(ASC2GRP_SOURCE_DIR) / "src";
  std::vector<fs::path> files;
  for (const char* folder : {"conversion", "grpview", "console"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(source / folder)) {
      files.push_back(entry.path());
    }
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // The refusal of an argument, the one platform code that words a message of its own.
  files.push_back(source / "platform" / "program_arguments.cpp");
  std::size_t scanned = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const bool program_code =
        (file.extension() == ".cpp" || file.extension() == ".h") && !name.ends_with("_test.cpp") &&
        name.find("fake") == std::string::npos && !name.starts_with("run_end_") &&
        !name.starts_with("printed_messages.") && name != "web_main.cpp";
    if (!program_code) continue;
    std::ifstream in(file);
    std::stringstream code;
    code << in.rdbuf();
    ++scanned;
    for (const SourceText& literal : PrintableLiterals(code.str())) {
      std::string_view rest = literal.text;
      while (!rest.empty()) {
        std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        std::string_view piece = rest.substr(0, end);
        rest.remove_prefix(std::min(rest.size(), end + 1));
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (!SaysSomething(piece) || IsOptionName(piece)) continue;
        const bool found = std::any_of(known.begin(), known.end(), [&](const std::string& text) {
          return text.find(piece) != std::string::npos;
        });
        EXPECT_TRUE(found) << file.string() << ":" << literal.line << ": \"" << piece
                           << "\" is printed by the program but stands in no table of "
                              "run_end_meanings.cpp or printed_messages.cpp";
      }
    }
  }
  EXPECT_GT(scanned, 10u) << "the programs' sources were not found";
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
  Lines reports_and_messages = TableReports();
  for (const std::string& message : TableMessages(MessageProgram::Asc2grp)) {
    reports_and_messages.push_back(message);
  }
  ExpectSameEntries(reports_and_messages, ListedMessages(diagnostics),
                    "the man page's reports and messages");
  Lines set;
  for (const std::string& line : diagnostics) set.push_back(FontRequestText(line));
  EXPECT_NE(std::find(set.begin(), set.end(), RuntimeStopLine), set.end())
      << "the man page names no " << RuntimeStopLine;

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

// grpview's man page gives each of its messages a tagged paragraph of its own.
TEST(RunEndMeanings, TheViewersManPageListsItsMessages) {
  const Lines diagnostics = ManSection(ReadLines("man/grpview.1"), "DIAGNOSTICS");
  ExpectSameEntries(TableMessages(MessageProgram::Grpview), ListedMessages(diagnostics),
                    "grpview's man page");
}

// The README's table of messages holds every message of both programs, each part that
// differs from run to run as an example, and nothing else.
TEST(RunEndMeanings, TheReadmeListsTheMessages) {
  Lines messages;
  for (const PrintedMessage& message : PrintedMessages) messages.emplace_back(message.text);
  Lines listed;
  for (const Lines& row : ReadmeTable(ReadLines("README.md"), "| message | when |")) {
    auto filled = std::find_if(
        PrintedMessages.begin(), PrintedMessages.end(),
        [&](const PrintedMessage& message) { return FillsReport(message.text, row.at(0)); });
    listed.push_back(filled != PrintedMessages.end() ? std::string(filled->text) : row.at(0));
  }
  ExpectSameEntries(messages, listed, "the README's messages");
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
