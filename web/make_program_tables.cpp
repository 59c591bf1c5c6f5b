// Writes the page's module of the programs' own tables, so that the page says and shows
// what the programs do from the one source the programs have: what a run's end means (the
// exit statuses, the worded reports, a runtime stop's codes and sites, in the README's
// words) and code page 437's upper half.
//   make_program_tables OUTPUT.js
// Built with the page's compiler and run under node by the build.

#include <cstdio>
#include <string>
#include <string_view>

#include "conversion/run_end_meanings.h"
#include "text/code_page_437.h"

namespace asc2grp {
namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";

// `text` as a JavaScript string literal. The tables' words are UTF-8 and stay so; a quote,
// a backslash and a control character are escaped.
std::string JsString(std::string_view text) {
  std::string literal = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      literal += "\\x";
      literal += HexDigits[byte >> 4];
      literal += HexDigits[byte & 0xF];
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

// The character `code` of the Basic Multilingual Plane as a \u escape, so that the module
// is ASCII whatever a later step takes its encoding for.
std::string JsEscape(char32_t code) {
  std::string escape = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) escape += HexDigits[code >> shift & 0xF];
  return escape;
}

// A report as the page knows it: its text up to the first part that differs from run to run,
// and its text after the last such part (nothing when no part differs). Reports of one code
// may share their start ("Problem 1104: List line "), never both.
std::string_view ReportStart(std::string_view report) { return report.substr(0, report.find('<')); }
std::string_view ReportEnd(std::string_view report) {
  return report.find('<') == std::string_view::npos ? std::string_view()
                                                    : report.substr(report.rfind('>') + 1);
}

std::string ProgramTables() {
  std::string module =
      "// The programs' own tables, written by the build (web/make_program_tables.cpp) from\n"
      "// their C++: what a run's end means, in the README's words, and code page 437.\n\n";

  module += "// The exit statuses other than a runtime stop's code, and what each means.\n";
  module += "export const StatusMeanings = new Map([\n";
  for (const ExitStatusMeaning& status : ExitStatusMeanings) {
    std::string_view said = status.page_meaning.empty() ? status.meaning : status.page_meaning;
    module += "  [" + std::to_string(status.status) + ", " + JsString(said) + "],\n";
  }
  module += "]);\n\n";

  module +=
      "// The worded reports that can come in the page, each known by its start and its end,\n";
  module += "// and their causes.\n";
  module += "export const ReportCauses = [\n";
  for (const WordedReport& report : WordedReports) {
    if (report.hosts != ReportHosts::Every) continue;
    std::string_view said = report.page_cause.empty() ? report.cause : report.page_cause;
    module += "  [" + JsString(ReportStart(report.report)) + ", " +
              JsString(ReportEnd(report.report)) + ", " + JsString(said) + "],\n";
  }
  module += "];\n\n";

  module += "// The codes a runtime stop exits with, and their names.\n";
  module += "export const StopCodes = new Map([\n";
  for (const RuntimeStopCode& code : RuntimeStopCodes) {
    module += "  [" + std::to_string(code.code) + ", " + JsString(code.name) + "],\n";
  }
  module += "]);\n\n";

  module += "// The sites a runtime stop names, SSSS:OOOO, and the check made at each.\n";
  module += "export const StopSites = new Map([\n";
  for (const RuntimeStopSite& site : RuntimeStopSites) {
    module +=
        "  [" + JsString(StopSiteText(site.site).View()) + ", " + JsString(site.check) + "],\n";
  }
  module += "]);\n\n";

  module += "// Code page 437 from 0x80 to 0xFF, as Unicode.\n";
  module += "export const UpperHalf =\n";
  for (unsigned row = 0x80; row < 0x100; row += 0x10) {
    module += "  \"";
    for (unsigned byte = row; byte < row + 0x10; ++byte) {
      module += JsEscape(UnicodeOfCodePage437(static_cast<char>(byte)));
    }
    module += row + 0x10 < 0x100 ? "\" +\n" : "\";\n";
  }
  return module;
}

}  // namespace
}  // namespace asc2grp

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_program_tables OUTPUT.js\n", stderr);
    return 2;
  }
  const std::string module = asc2grp::ProgramTables();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bool written = std::fwrite(module.data(), 1, module.size(), out) == module.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
