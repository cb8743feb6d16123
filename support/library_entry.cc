// library_entry.cc -- identification and log routing shared by the plug-in libraries.
#include "support/library_entry.h"

#include <string>
#include <string_view>

#include "support/log_sink.h"

namespace tessera::support {
namespace {

TsService g_service = nullptr;

void LogThroughService(char mark, std::string_view text) {
  if (g_service == nullptr) return;
  std::string line(1, mark);
  line.append(text);
  g_service("", line.c_str(), 0, 0, TS_SERVICE_LOG);
}

}  // namespace

TsLibraryInfo* FillLibraryInfo(TsLibraryInfo* info, char* name, char* notice,
                               uint16_t lowest_host, uint16_t highest_host) {
  info->name = name;
  info->setup_size = 0;
  info->lowest_host = lowest_host;
  info->highest_host = highest_host;
  info->notice = notice;
  return info;
}

void RouteLogToService(TsService service) {
  g_service = service;
  SetLogSink(service != nullptr ? LogThroughService : nullptr);
}

}  // namespace tessera::support
