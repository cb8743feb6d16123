// hatch_file.h -- hatching one file: its TIC, its copy in the inbound, its HATCH.DAT line.
//
// The steps, in this order, with the break flag off from the first to the last:
//   1. a free TIC name in the inbound;
//   2. "Hatching: " + the source path on the console and in the log;
//   3. with -FORCEDESC, the long description from a description file in the archive;
//   4. the TIC written under its hatching name (".HTC" for ".TIC"), which no toss takes;
//   5. the file copied into the inbound, unless it lies there already;
//   6. its HATCH.DAT line appended;
//   7. the inbound and home synced, then the TIC renamed to its ".TIC" name: from here on
//      the next toss takes the file;
//   8. with -MOVE, the source file deleted (after another sync).
// A failure at 5, 6 or 7 takes back what the file put into the inbound, so a hatch that
// stops anywhere never leaves the toss a TIC without its file.
#pragma once

#include <string>
#include <string_view>

#include "hatch/hatch_host.h"
#include "hatch/hatch_options.h"
#include "hatch/hatch_target.h"
#include "tessera/plugin.h"

namespace tessera::hatch {

// What every file of one run shares.
struct HatchJob {
  const TsSetup* setup = nullptr;
  const HatchOptions* options = nullptr;
  HatchTarget target;
  TsStoredAddress hatch_address{};
  std::string source_directory;
  bool source_is_inbound = false;
  std::string description;  // the Desc line's value
};

enum class FileResult {
  kHatched,
  kNotHatched,  // the copy, the HATCH.DAT line or the rename failed ("FAILED")
  kNoTic,       // the TIC could not be created: the run stops
};

// Hatches the file `found_name` of the job's source directory.
FileResult HatchFile(const HatchJob& job, std::string_view found_name, HatchHost& host);

// The name a TIC is written under until its file is hatched: "QZ1A2B3C.HTC" for
// "QZ1A2B3C.TIC".
std::string HatchingName(std::string_view tic_name);

}  // namespace tessera::hatch
