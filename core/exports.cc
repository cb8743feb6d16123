// exports.cc -- the five exported entry points of CORE.DLL.
#include "core/entry_points.h"
#include "core/library_state.h"
#include "core/messages.h"

namespace {

char kName[] = "Core Plug-in v1.00.b10-14";
char kNotice[] = "Tessera configuration library";
constexpr uint16_t kLowestHost = 41424;
constexpr uint16_t kHighestHost = 41439;

}  // namespace

extern "C" {

TS_EXPORT TsLibraryInfo* TS_CALL id(TsLibraryInfo* info) {
  info->name = kName;
  info->setup_size = static_cast<uint16_t>(sizeof(TsSetup));
  info->lowest_host = kLowestHost;
  info->highest_host = kHighestHost;
  info->notice = kNotice;
  return info;
}

TS_EXPORT void TS_CALL vinit(TsService service) {
  tessera::core::State().service = service;
  tessera::core::InstallSupportSinks();
}

TS_EXPORT uint8_t TS_CALL readconfig(TsSetup* setup, TsList** lines) { return tessera::core::ReadConfig(setup, lines); }

TS_EXPORT void TS_CALL parseconfig(TsSetup* setup, TsList* lines) { tessera::core::ParseConfig(setup, lines); }

TS_EXPORT void TS_CALL disposeconfig(TsSetup* setup) { tessera::core::DisposeConfig(setup); }

}  // extern "C"
