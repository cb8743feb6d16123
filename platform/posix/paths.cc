// paths.cc -- separators, resolution and the current directory on POSIX.
#include <unistd.h>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"

namespace tessera::platform {

char Separator() { return '/'; }

std::string NativeSeparators(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

std::string Resolve(std::string_view path) { return posix::ResolveNative(NativeSeparators(path)); }

std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) == nullptr ? std::string() : std::string(buffer);
}

char DriveLetter(std::string_view) { return 0; }

std::string CurrentDrive() { return std::string(); }

}  // namespace tessera::platform
