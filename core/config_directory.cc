// config_directory.cc -- the directories that configuration values name, created at start.
#include "core/config_directory.h"

#include "platform/fs.h"
#include "support/paths.h"

namespace tessera::core {

std::string StoredPath(const std::string& value) {
  return support::RemoveTrailingSeparator(platform::NativeSeparators(value));
}

bool CreateConfiguredDirectory(const std::string& value, std::string* stored) {
  std::string path = StoredPath(value);
  if (path.empty() || !support::MakeDirectories(path)) return false;
  *stored = path;
  return true;
}

}  // namespace tessera::core
