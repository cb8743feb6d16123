// new_fileecho.h -- creating a fileecho that a TIC from a link names and the system lacks.
#pragma once

#include "tessera/plugin.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Would append a FECHOAREA block for the TIC's area to TESSERA.CFG and add the fileecho to
// the setup record. Automatic creation is not built yet: no fileecho is created, and the
// TIC is refused as for an unknown fileecho.
bool CreateFileecho(TsSetup& setup, const TicRecord& tic);

}  // namespace tessera::toss
