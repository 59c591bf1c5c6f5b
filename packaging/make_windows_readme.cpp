// Writes the Windows package's README.txt from its text (packaging/windows_readme.txt),
// with the tables the programs have filled in from their own C++, so that the package
// holds no copy of its own: @REPORTS@ the worded reports and their causes, @SITES@ and
// @CODES@ a runtime stop's sites and codes, @MESSAGES@ the other lines on standard error,
// @STATUSES@ the exit statuses, and @VERSION@ the version. Lines end in LF; the build
// makes them CR LF.
//   make_windows_readme TEXT VERSION OUTPUT
// Built with the build host's own compiler and run there: it only reads and writes files.

#include <cstdio>
#include <string>
#include <string_view>

#include "conversion/printed_messages.h"
#include "conversion/run_end_meanings.h"

namespace asc2grp {
namespace {

constexpr std::size_t LineWidth = 78;

// `text` as lines of at most LineWidth characters, the first after `indent`, the others
// after `further`, broken at blanks. Two blanks in a row ("Dos Error  3") are no place to
// break.
std::string Wrapped(std::string_view text, std::string_view indent, std::string_view further) {
  std::string out;
  std::string line;
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    while (end != std::string_view::npos && end + 1 < text.size() && text[end + 1] == ' ') {
      end = text.find(' ', end + 2);
    }
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > LineWidth) {
      out += std::string(indent) + line + "\n";
      line.clear();
      indent = further;
    }
    line += line.empty() ? std::string(word) : " " + std::string(word);
  }
  if (!line.empty()) out += std::string(indent) + line + "\n";
  return out;
}

std::string HexDigits(unsigned value) {
  std::string digits(4, '0');
  for (std::size_t i = 4; i-- > 0; value >>= 4) digits[i] = "0123456789ABCDEF"[value & 0xF];
  return digits;
}

std::string Reports() {
  std::string out;
  for (const WordedReport& report : WordedReports) {
    out += "  " + std::string(report.report) + "\n" + Wrapped(report.cause, "      ", "      ");
  }
  return out;
}

std::string Sites() {
  std::string out;
  for (const RuntimeStopSite& site : RuntimeStopSites) {
    out += "  " + HexDigits(site.site.subsystem) + ":" + HexDigits(site.site.place) + "  " +
           std::string(site.check) + "\n";
  }
  return out;
}

std::string Codes() {
  std::string list = "The codes:";
  for (const RuntimeStopCode& code : RuntimeStopCodes) {
    list += " " + std::to_string(code.code) + " " + std::string(code.name) +
            (&code == &RuntimeStopCodes.back() ? "." : ",");
  }
  return Wrapped(list, "", "");
}

std::string Messages() {
  std::string out;
  for (MessageProgram program : {MessageProgram::Asc2grp, MessageProgram::Grpview}) {
    for (const PrintedMessage& message : PrintedMessages) {
      if (message.program == program) out += Wrapped(message.text, "  ", "      ");
    }
    if (program == MessageProgram::Asc2grp) out += "\n";
  }
  return out;
}

std::string Statuses() {
  std::string out;
  for (const ExitStatusMeaning& status : ExitStatusMeanings) {
    out +=
        Wrapped("ERRORLEVEL " + std::to_string(status.status) + ": " + std::string(status.meaning),
                "", "") +
        "\n";
  }
  return out + Wrapped("Any other ERRORLEVEL: " + std::string(RuntimeStopMeaning), "", "");
}

bool ReadWhole(const char* name, std::string& text) {
  std::FILE* in = std::fopen(name, "rb");
  if (in == nullptr) return false;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
    text.append(block, got);
  const bool read = std::ferror(in) == 0;
  return std::fclose(in) == 0 && read;
}

// Puts `value` in place of `mark`, which the text must hold.
bool Fill(std::string& text, std::string_view mark, const std::string& value) {
  std::size_t at = text.find(mark);
  if (at == std::string::npos) return false;
  text.replace(at, mark.size(), value);
  return true;
}

}  // namespace
}  // namespace asc2grp

int main(int argc, char** argv) {
  using namespace asc2grp;
  if (argc != 4) {
    std::fputs("usage: make_windows_readme TEXT VERSION OUTPUT\n", stderr);
    return 2;
  }
  std::string text;
  if (!ReadWhole(argv[1], text)) {
    std::perror(argv[1]);
    return 1;
  }
  if (!Fill(text, "@VERSION@", argv[2]) || !Fill(text, "@REPORTS@\n", Reports()) ||
      !Fill(text, "@SITES@\n", Sites()) || !Fill(text, "@CODES@\n", Codes()) ||
      !Fill(text, "@MESSAGES@\n", Messages()) || !Fill(text, "@STATUSES@\n", Statuses())) {
    std::fprintf(stderr, "%s: a table's mark is missing\n", argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[3]);
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
