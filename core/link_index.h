// link_index.h -- finds a link record by address without scanning the link list.
#pragma once

#include <cstdint>
#include <vector>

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
  // The flags of the link Find would return, kept in the index itself, so that a walk
  // over many subscriptions does not visit every link record.
  const TsLinkFlags* FindFlags(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) const;

 private:
  // Open addressing with linear probing; key 0 (zone 0) marks a free slot, as no link
  // is found by a zone of 0.
  struct Slot {
    uint64_t key = 0;
    const TsLink* link = nullptr;
    TsLinkFlags flags{};
  };
  static uint64_t Key(uint16_t zone, uint16_t net, uint16_t node, uint16_t point);
  std::size_t Home(uint64_t key) const;
  const Slot* FindSlot(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) const;

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  int shift_ = 64;
};

}  // namespace tessera::core
