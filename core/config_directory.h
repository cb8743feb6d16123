// config_directory.h -- the directories that configuration values name, created at start.
#pragma once

#include <string>

namespace tessera::core {

// A configured path as it is stored: platform separators, one trailing separator removed.
std::string StoredPath(const std::string& value);

// Creates the directory `value` names with all missing parents (relative paths count
// from the current directory). True, with its stored form in `*stored`, when the
// directory exists afterwards.
bool CreateConfiguredDirectory(const std::string& value, std::string* stored);

}  // namespace tessera::core
