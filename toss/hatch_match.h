// hatch_match.h -- TICs that the hatch utility wrote (HATCH.DAT, the setup's hatch entries).
#pragma once

#include <string_view>

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// True when a hatch entry's TIC name equals `tic_name` (upper case).
bool NamedInHatch(const TsSetup& setup, std::string_view tic_name);

// True when a hatch entry has the record's file name, area and CRC (as stored).
bool MatchesHatch(const TsSetup& setup, const TicRecord& tic);

}  // namespace tessera::toss
