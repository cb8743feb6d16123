// plugin_host.h -- pieces of the small command-line hosts that drive a plug-in in tests.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/library.h"
#include "tessera/plugin.h"

namespace tessera::plugins {

// A service entry that prints log lines as "log: <mark><text>" and ignores the rest.
inline int32_t TS_CALL PrintingService(const char*, const char* text2, int32_t, int32_t,
                                       int32_t code) {
  if (code == TS_SERVICE_LOG) std::printf("log: %s\n", text2 == nullptr ? "" : text2);
  return 0;
}

// The export `name` of `library`; ends the host with code 2 when it is missing.
template <typename Function>
Function RequireExport(platform::LibraryHandle library, const char* name) {
  void* address = platform::FindSymbol(library, name);
  if (address == nullptr) {
    std::fprintf(stderr, "host: no export %s\n", name);
    std::exit(2);
  }
  return reinterpret_cast<Function>(address);
}

}  // namespace tessera::plugins
