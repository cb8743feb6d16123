// link_index.h -- finds a link record by address without scanning the link list.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "tessera/plugin.h"

namespace tessera::core {

// A hash index over a link list keyed by zone, net, node and point (domains are not
// compared). Find returns the first link in list order with that address, as a scan
// would. The index does not own the links; rebuild it after the list changes.
class LinkIndex {
 public:
  LinkIndex() = default;
  explicit LinkIndex(const TsList* links);

  // nullptr for zone 0 or an address that no link has.
  const TsLink* Find(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) const;
  const TsLink* Find(const TsAddress& address) const;

 private:
  static uint64_t Key(uint16_t zone, uint16_t net, uint16_t node, uint16_t point);
  std::unordered_map<uint64_t, const TsLink*> first_by_address_;
};

}  // namespace tessera::core
