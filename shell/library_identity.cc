// library_identity.cc -- calling `id` and checking the host version range.
#include "shell/library_identity.h"

namespace tessera::shell {

Identity IdentifyLibrary(platform::LibraryHandle library, TsLibraryInfo* info) {
  *info = TsLibraryInfo{};
  auto id = reinterpret_cast<TsIdFunction>(platform::FindSymbol(library, "id"));
  if (id == nullptr) return Identity::kNoId;
  id(info);
  if (info->lowest_host > TS_HOST_VERSION || info->highest_host < TS_HOST_VERSION) {
    return Identity::kRefused;
  }
  return Identity::kAccepted;
}

}  // namespace tessera::shell
