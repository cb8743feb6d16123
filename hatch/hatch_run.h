// hatch_run.h -- the work of hatch between the shared start-up and the orderly end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hatch/hatch_host.h"
#include "tessera/plugin.h"

namespace tessera::hatch {

// How the run ended: its exit code (exit_codes.h) and whether the orderly end follows.
struct HatchEnd {
  int exit_code = 0;
  bool orderly = true;
};

// Without arguments: the usage text. Otherwise the options are read and checked, the
// mask is searched and every matching file hatched (hatch_file.h). No matching file and a
// malformed hatch address end the run at once; every other end writes the reminder to
// run the toss and is orderly.
HatchEnd RunHatch(const TsSetup& setup, const std::vector<std::string>& arguments,
                  std::string_view program_file, HatchHost& host);

}  // namespace tessera::hatch
