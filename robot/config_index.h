// config_index.h -- finding links, fileechos and the file that defines a fileecho.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "tessera/plugin.h"

namespace tessera::robot {

// The first link whose address equals `address` in zone, net, node and point; null for
// zone 0 or when there is none.
TsLink* FindLink(const TsSetup& setup, const TsStoredAddress& address);
// "zone:net/node.point" of the link's address.
std::string LinkAddress(const TsLink& link);

// The fileechos by name and the defining file of every fileecho name, built once from the
// configuration so that commands on a node of many fileechos cost no search each.
class ConfigIndex {
 public:
  ConfigIndex(const TsSetup& setup, const TsList* lines);

  // The first fileecho of the configuration named `name` (upper case); null when none is.
  TsFileecho* Fileecho(std::string_view name) const;
  // The file of the last configuration line whose first word is "FECHOAREA" and whose
  // second word, in upper case, is `area`; null when no line defines it.
  const std::string* DefiningFile(std::string_view area) const;

 private:
  std::unordered_map<std::string, TsFileecho*> fileechos_;
  std::unordered_map<std::string, std::string> defining_files_;
};

}  // namespace tessera::robot
