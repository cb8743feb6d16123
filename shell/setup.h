// setup.h -- the program's one setup record, filled by CORE.DLL and read by everything.
#pragma once

#include "tessera/plugin.h"

namespace tessera::shell {

// The global setup record: zero at start; the home directory, the command-string copy
// and the core handle are the program's, everything else belongs to CORE.DLL between
// parseconfig and disposeconfig.
TsSetup& TheSetup();

}  // namespace tessera::shell
