// hatch_tic.h -- the TIC of a hatched file, as if its fileecho's hatch address sent it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tessera/plugin.h"

namespace tessera::hatch {

struct HatchedFile {
  std::string name;  // upper case
  int64_t size = 0;
  std::string crc;  // of the source file, eight upper-case hexadecimal digits
  std::string description;
  std::vector<std::string> long_description;
};

// The TIC's lines: those every TIC begins with (Area and Areadesc of `fileecho`, Origin and
// From the hatch address, Destination the hatch address + ", SysOp", File, Size, Desc,
// LDesc, Crc, Created by), then "Seenby " + the hatch address (its point only when not 0).
std::vector<std::string> HatchTicLines(const TsSetup& setup, const TsFileecho& fileecho,
                                       const TsStoredAddress& hatch_address,
                                       const HatchedFile& file);

}  // namespace tessera::hatch
