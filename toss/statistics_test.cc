// statistics_test.cc -- the totals block with its four-digit fields.
#include "toss/statistics.h"

#include <gtest/gtest.h>

#include "support/test_helpers.h"

namespace tessera::toss {
namespace {

// Compares the whole totals block, text for text, once as built and once as it reaches the log.
// Spelling and trailing spaces therefore count as part of the expected output.
TEST(StatisticsTest, FourDigitFieldsKeepTheLastDigits) {
  TossCounters counters;
  counters.found = 12345;
  counters.bad = 1;
  counters.passthrough = 22;
  counters.duplicates = 333;
  counters.carbon = 0;
  counters.transit = 0;
  counters.exports = 4;
  counters.stored = 7;  // not printed
  EXPECT_EQ(StatisticsLines(counters),
            (std::vector<std::string>{
                "Total Statistic for 2345 tic file(s): ", "", "  0001 bad file(s);",
                "  0022 passtrough file(s);", "  0333 duplicate file(s);", "  0000 carbon notify;",
                "  0000 transit file(s);", "  0004 total export to link(s);"}));
}

TEST(StatisticsTest, TheLogGetsAllButTheEmptyLine) {
  support::testing::LogCapture log;
  TossCounters counters;
  // Only this counter is set, so the 0000 fields below also show that a new TossCounters starts at
  // zero.
  counters.found = 3;
  WriteStatistics(counters);
  // A captured entry is the mark joined directly to the text, and no bare "I" may appear for the
  // blank second line.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ITotal Statistic for 0003 tic file(s): ", "I  0000 bad file(s);",
                             "I  0000 passtrough file(s);", "I  0000 duplicate file(s);",
                             "I  0000 carbon notify;", "I  0000 transit file(s);",
                             "I  0000 total export to link(s);"}));
}

}  // namespace
}  // namespace tessera::toss
