// file_kind.cc -- what kind of entry a path names, without following a link.
#include "platform/file_kind.h"

#include "platform/fs.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {

bool IsRegularFileItself(std::string_view path) {
  const DWORD attributes = GetFileAttributesA(Resolve(path).c_str());
  constexpr DWORD kNotPlain =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotPlain) == 0;
}

}  // namespace tessera::platform
