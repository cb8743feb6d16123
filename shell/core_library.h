// core_library.h -- loading CORE.DLL from the home directory and binding its entry points.
#pragma once

#include <string_view>

#include "platform/library.h"
#include "tessera/plugin.h"

namespace tessera::shell {

struct CoreLibrary {
  platform::LibraryHandle handle = nullptr;
  TsReadConfigFunction read_config = nullptr;
  TsParseConfigFunction parse_config = nullptr;
  TsDisposeConfigFunction dispose_config = nullptr;
};

enum class CoreLoad {
  kLoaded,
  kMissing,      // the library cannot be loaded
  kBadVersion,   // no `id`, or its range leaves out the host version (library released)
  kIncomplete,   // readconfig, parseconfig or disposeconfig missing
};

// Loads home + separator + "CORE.DLL", checks its version range, hands `service` to its
// vinit and binds the three configuration entry points. Writes nothing.
CoreLoad LoadCore(std::string_view home, TsService service, CoreLibrary* core);

}  // namespace tessera::shell
