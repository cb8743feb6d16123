// missing_file.h -- a TIC whose file is not in the inbound (yet, or under another name).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

// True when `candidate` is a name binkd may have given `file` because an entry of that
// name was there already: as long and with the same extension, the base name the same
// but for its last characters, which are digits (DUP.ZIP as DU0.ZIP, DUP1.ZIP as DUP0.ZIP).
// Letter case does not count; the name itself is not such a name.
bool IsRenamedSibling(std::string_view file, std::string_view candidate);

// The inbound file, of exactly `size` bytes and CRC `crc` (8 hex digits), that binkd may
// have received `file` as; empty when there is none. Names in `claimed` (the FILE values
// of the run's TICs) never count, so a file another TIC names is left to it.
std::string FindRenamedFile(const TsSetup& setup, std::string_view file, int64_t size,
                            std::string_view crc, const std::set<std::string>& claimed);

// With MAXWAITFILE above 0: true while the TIC inbound + `tic_name` is younger than
// MAXWAITFILE days, so that its file may still arrive. A time that does not convert passes.
bool StillWaiting(const TsSetup& setup, std::string_view tic_name);

}  // namespace tessera::toss
