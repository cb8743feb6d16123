// file_replace.h -- whole files copied, and one file put in the place of another at once.
#pragma once

#include <string_view>

namespace tessera::platform {

// Copies the contents of `source` into `target` (created, or truncated when present).
// False, with LastError() of fs.h telling why, when either cannot be opened or a read or
// write fails.
bool CopyFileContents(std::string_view source, std::string_view target);

// Puts `source` in the place of `target`, so that a crash at any moment leaves either the
// old `target` or the whole new one there: `source` is synced and renamed over `target`
// when both are on one file system; otherwise it is copied into a hidden temporary file
// beside `target`, which is synced and renamed over it, and `source` is removed. The
// directory of `target` is synced last. `target` keeps its permission bits. False (and
// `target` untouched) on failure; `source` is then still there.
bool ReplaceFileWith(std::string_view target, std::string_view source);

}  // namespace tessera::platform
