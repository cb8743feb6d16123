// core_library.cc -- identification and binding of the configuration library.
#include "shell/core_library.h"

#include "shell/library_identity.h"
#include "support/paths.h"

namespace tessera::shell {

CoreLoad LoadCore(std::string_view home, TsService service, CoreLibrary* core) {
  *core = CoreLibrary{};
  platform::LibraryHandle library = platform::LoadLibrary(support::JoinPath(home, "CORE.DLL"));
  if (library == nullptr) return CoreLoad::kMissing;

  TsLibraryInfo info;
  if (IdentifyLibrary(library, &info) != Identity::kAccepted) {
    platform::FreeLibrary(library);
    return CoreLoad::kBadVersion;
  }
  if (auto vinit = reinterpret_cast<TsVinitFunction>(platform::FindSymbol(library, "vinit"))) {
    vinit(service);
  }
  core->handle = library;
  core->read_config =
      reinterpret_cast<TsReadConfigFunction>(platform::FindSymbol(library, "readconfig"));
  core->parse_config =
      reinterpret_cast<TsParseConfigFunction>(platform::FindSymbol(library, "parseconfig"));
  core->dispose_config =
      reinterpret_cast<TsDisposeConfigFunction>(platform::FindSymbol(library, "disposeconfig"));
  if (core->read_config == nullptr || core->parse_config == nullptr ||
      core->dispose_config == nullptr) {
    return CoreLoad::kIncomplete;
  }
  return CoreLoad::kLoaded;
}

}  // namespace tessera::shell
