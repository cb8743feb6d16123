// entry_points.h -- the work behind the five exports of CORE.DLL.
#pragma once

#include <cstdint>

#include "tessera/plugin.h"

namespace tessera::core {

// First stage: the line list, the newest configuration time, the log directory and the
// log marks of the program's record. 1 when TESSERA.CFG was read, else 0.
uint8_t ReadConfig(TsSetup* setup, TsList** lines);
// Second stage: everything else, copied into the program's record at the end.
void ParseConfig(TsSetup* setup, TsList* lines);
// Frees everything the record and the line list reference; closes the program's log.
void DisposeConfig(TsSetup* setup);

}  // namespace tessera::core
