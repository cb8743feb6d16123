// library_identity.h -- the identification protocol CORE.DLL and the plug-ins follow.
#pragma once

#include "platform/library.h"
#include "tessera/plugin.h"

namespace tessera::shell {

enum class Identity { kNoId, kRefused, kAccepted };

// Calls the library's `id` with a zeroed `*info` and checks that lowest <= 41425 <=
// highest. kNoId when the library exports no `id`.
Identity IdentifyLibrary(platform::LibraryHandle library, TsLibraryInfo* info);

}  // namespace tessera::shell
