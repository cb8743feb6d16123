// statistics.h -- the totals a toss run prints at its end.
#pragma once

#include <string>
#include <vector>

#include "toss/toss_status.h"

namespace tessera::toss {

// The eight console lines (the second one empty); every number fitted right-aligned to
// four characters with "0", a longer one keeping its last four digits.
std::vector<std::string> StatisticsLines(const TossCounters& counters);

// Clears the console window and writes the lines there, then all but the empty one into
// the log (mark "I").
void WriteStatistics(const TossCounters& counters);

}  // namespace tessera::toss
