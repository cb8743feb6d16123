// statistics.cc -- the totals a toss run prints at its end.
#include "toss/statistics.h"

#include "platform/console.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::toss {
namespace {

// Builds the totals block once from the counters, then sends the same lines to the console and to
// the log. Each number passes through one helper that keeps the columns even, so 7 becomes 0007.
std::string Four(int32_t value) { return support::FieldRight(support::NumberText(value), 4, '0'); }

}  // namespace

std::vector<std::string> StatisticsLines(const TossCounters& counters) {
  return {"Total Statistic for " + Four(counters.found) + " tic file(s): ",
          "",
          "  " + Four(counters.bad) + " bad file(s);",
          "  " + Four(counters.passthrough) + " passtrough file(s);",
          "  " + Four(counters.duplicates) + " duplicate file(s);",
          "  " + Four(counters.carbon) + " carbon notify;",
          "  " + Four(counters.transit) + " transit file(s);",
          "  " + Four(counters.exports) + " total export to link(s);"};
}

void WriteStatistics(const TossCounters& counters) {
  const std::vector<std::string> lines = StatisticsLines(counters);
  platform::console::Clear();
  for (const std::string& line : lines) support::ConsoleLine(line);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Index 1 is the blank line of StatisticsLines, skipped by position: inserting a line above it
    // means changing this number too.
    if (i != 1) support::Log('I', lines[i]);
  }
}

}  // namespace tessera::toss
