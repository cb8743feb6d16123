// sender_link.h -- the link a TIC comes from, as the store of its file sees it.
#pragma once

#include <string>

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// The rendered flags of the link copy of the TIC's from address (empty when no link has
// it); "+A+R" for a local hatch, which may replace files and create fileechos.
std::string SenderLinkFlags(const TsSetup& setup, const TicRecord& tic, bool local_hatch);

}  // namespace tessera::toss
