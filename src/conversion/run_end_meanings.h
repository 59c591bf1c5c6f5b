#pragma once

#include <span>
#include <string_view>

#include "conversion/fatal_stops.h"
#include "platform/platform.h"

namespace asc2grp {

// What the end of a run means, in the words of the README's "Reports and exit status",
// without its marks of code: the exit statuses, the worded reports, and the codes and
// sites a runtime stop names. The page says them at a run's end (its build writes them
// into the page from here), the runtime stop keeps only the codes listed here, and the
// tests hold the README and the man page to them.

// An exit status other than a runtime stop's code. `page_meaning`, where it is not empty,
// is what the page says in place of `meaning`: the page shows the report above it.
struct ExitStatusMeaning {
  int status;
  std::string_view meaning;
  std::string_view page_meaning = {};
};

// Where a worded report can come: on every host, on Windows and DOS, whose names are
// alike, or only on Windows; never in the page but on every host.
enum class ReportHosts { Every, WindowsAndDos, WindowsOnly };

// A worded report as the program writes it, a part that differs from run to run written
// as its name in angle brackets, as the man page names it in italics ("Dos Error  5,
// while Opening Group file <name>"), and its cause. `page_cause`, where it is not empty,
// is what the page says in place of `cause`: the page runs no other host's rules and
// leaves the detail to the README.
struct WordedReport {
  std::string_view report;
  ReportHosts hosts;
  std::string_view cause;
  std::string_view page_cause = {};
};

// A code a runtime stop exits with, and its name.
struct RuntimeStopCode {
  ErrorCode code;
  std::string_view name;
};

// A site a runtime stop names, and the check made there.
struct RuntimeStopSite {
  StopSite site;
  std::string_view check;
};

// The statuses 0, 1 and 2, in order.
extern const std::span<const ExitStatusMeaning> ExitStatusMeanings;
// What any other exit status means.
extern const std::string_view RuntimeStopMeaning;
// Every worded report the README lists, in its order.
extern const std::span<const WordedReport> WordedReports;
// Every code a runtime stop exits with, in order; a failure of any other code stops with
// 162, general failure, which is among them.
extern const std::span<const RuntimeStopCode> RuntimeStopCodes;
// Every site of a runtime stop, in order.
extern const std::span<const RuntimeStopSite> RuntimeStopSites;

}  // namespace asc2grp
