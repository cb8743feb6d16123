// test_plugin.cc -- the host service entry as the test plug-ins keep and use it.
#include "test_plugin.h"

namespace tessera::tests {
namespace {
TsService g_service = nullptr;
}  // namespace

TsService HostService() { return g_service; }
void SetHostService(TsService service) { g_service = service; }

void HostLog(char mark, const std::string& text) {
  if (g_service == nullptr) return;
  const std::string line = std::string(1, mark) + text;
  g_service(nullptr, line.c_str(), 0, 0, TS_SERVICE_LOG);
}

TsLibraryInfo* FillInfo(TsLibraryInfo* info, const char* name, uint16_t lowest, uint16_t highest) {
  info->name = const_cast<char*>(name);
  info->lowest_host = lowest;
  info->highest_host = highest;
  info->notice = const_cast<char*>("test plug-in");
  return info;
}

}  // namespace tessera::tests
