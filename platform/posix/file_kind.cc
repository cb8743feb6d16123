// file_kind.cc -- what kind of entry a path names, without following a symbolic link.
#include "platform/file_kind.h"

#include <sys/stat.h>

#include <string>

#include "platform/fs.h"

namespace tessera::platform {

bool IsRegularFileItself(std::string_view path) {
  std::string real = Resolve(path);
  struct stat st;
  return lstat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tessera::platform
