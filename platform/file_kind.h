// file_kind.h -- what kind of entry a path names, without following a symbolic link.
#pragma once

#include <string_view>

namespace tessera::platform {

// True when `path` (resolved as fs.h resolves paths) is a regular file itself: not a
// symbolic link, even to a regular file, nor a directory, device, pipe or socket. Files
// that another program made from outside data (an archive's members) are read only then.
bool IsRegularFileItself(std::string_view path);

}  // namespace tessera::platform
