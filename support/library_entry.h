// library_entry.h -- what every plug-in library does in its `id` and `vinit` entries.
#pragma once

#include <cstdint>

#include "tessera/plugin.h"

namespace tessera::support {

// Fills the library information record a plug-in's `id` returns; the texts stay the
// library's own. Returns `info`.
TsLibraryInfo* FillLibraryInfo(TsLibraryInfo* info, char* name, char* notice,
                               uint16_t lowest_host, uint16_t highest_host);

// Keeps the program's service entry and routes the support library's log lines to the
// program's log through it (code 20: the mark, then the text).
void RouteLogToService(TsService service);

}  // namespace tessera::support
