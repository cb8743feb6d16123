// test_plugin.h -- what the test plug-ins share: identification and logging through the host.
#pragma once

#include <string>

#include "tessera/plugin.h"

namespace tessera::tests {

// The service entry the host handed over through vinit (null before).
TsService HostService();
void SetHostService(TsService service);

// Logs `text` with `mark` through service code 20.
void HostLog(char mark, const std::string& text);

// Fills an information record with `name` and the accepted host range.
TsLibraryInfo* FillInfo(TsLibraryInfo* info, const char* name, uint16_t lowest, uint16_t highest);

}  // namespace tessera::tests

// Every test plug-in defines these two through the macro below.
#define TESSERA_TEST_PLUGIN_ID(name, lowest, highest)                              \
  extern "C" TS_EXPORT TsLibraryInfo* TS_CALL id(TsLibraryInfo* info) {            \
    return tessera::tests::FillInfo(info, name, lowest, highest);                  \
  }
