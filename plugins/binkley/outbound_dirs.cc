// outbound_dirs.cc -- finding the zone and point directories of an outbound.
#include "plugins/binkley/outbound_dirs.h"

#include <cctype>
#include <string_view>

#include "platform/fs.h"
#include "support/paths.h"

namespace tessera::binkley {
namespace {

bool IsZoneExtension(std::string_view extension) {
  if (extension.size() < 3) return false;
  for (char c : extension) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> OutboundDirectories(const std::string& directory) {
  std::vector<std::string> zones{directory};
  std::string name = support::FileNameOf(directory);
  std::string parent = support::DirectoryOf(directory);
  std::size_t dot = name.rfind('.');
  bool zone_directory = dot != std::string::npos && IsZoneExtension(name.substr(dot + 1));
  std::vector<platform::DirEntry> entries;
  if (!zone_directory && platform::FindFiles(parent, name + ".*", &entries)) {
    for (const platform::DirEntry& entry : entries) {
      if (entry.is_directory && entry.name.size() > name.size() + 1 &&
          IsZoneExtension(entry.name.substr(name.size() + 1))) {
        zones.push_back(support::JoinPath(parent, entry.name));
      }
    }
  }
  std::vector<std::string> all = zones;
  for (const std::string& zone : zones) {
    entries.clear();
    if (!platform::FindFiles(zone, "*.PNT", &entries)) continue;
    for (const platform::DirEntry& entry : entries) {
      if (entry.is_directory) all.push_back(support::JoinPath(zone, entry.name));
    }
  }
  return all;
}

}  // namespace tessera::binkley
