// hatch_tic.cc -- the TIC of a hatched file, as if its fileecho's hatch address sent it.
#include "hatch/hatch_tic.h"

#include <algorithm>
#include <limits>

#include "support/address.h"
#include "support/list.h"
#include "toss/path_entry.h"
#include "toss/tic_record.h"
#include "toss/tic_writer.h"

namespace tessera::hatch {

std::vector<std::string> HatchTicLines(const TsSetup& setup, const TsFileecho& fileecho,
                                       const TsStoredAddress& hatch_address,
                                       const HatchedFile& file) {
  toss::TicPtr tic = toss::NewTicRecord();
  tic->area = toss::ReplaceText(tic->area, toss::TextOf(fileecho.name));
  tic->area_description =
      toss::ReplaceText(tic->area_description, toss::TextOf(fileecho.description));
  tic->file = toss::ReplaceText(tic->file, file.name);
  tic->size =
      static_cast<int32_t>(std::min<int64_t>(file.size, std::numeric_limits<int32_t>::max()));
  tic->description = toss::ReplaceText(tic->description, file.description);
  tic->long_description = support::NewList();
  for (const std::string& line : file.long_description) {
    toss::AppendText(tic->long_description, line);
  }
  toss::SetCrcText(tic.get(), file.crc);

  const std::string address = support::PrintAddress(hatch_address);
  std::vector<std::string> lines =
      toss::TicHeadLines(setup, *tic, {address, address, address + ", SysOp"});
  lines.push_back("Seenby " + toss::PrintTicAddress(hatch_address));
  return lines;
}

}  // namespace tessera::hatch
