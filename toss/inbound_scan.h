// inbound_scan.h -- the size pre-scan: the TICs of the inbound and what they announce.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::toss {

struct ListedTic {
  std::string name;   // upper case
  std::string file;   // the value of its last FILE line (upper case)
  int64_t size = -1;  // the value of its last SIZE line; -1 when none or not a number
};

struct InboundScan {
  std::vector<ListedTic> tics;  // in directory order
  int32_t total_size = 0;       // announced sizes, or the file's size without SIZE line
};

// Lists inbound + "/*.TIC" (not hidden ones, not directories), reading each as text. A
// name with control characters, which no line of a log or report could hold, is logged
// ("!") and left out; so is `skip` (the TIC an interrupted run is finishing).
InboundScan ScanInbound(const TsSetup& setup, std::string_view skip);

}  // namespace tessera::toss
