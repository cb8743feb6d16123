// link_index.cc -- finds a link record by address without scanning the link list.
#include "core/link_index.h"

#include "support/list.h"

namespace tessera::core {

LinkIndex::LinkIndex(const TsList* links) {
  int32_t count = support::ListCount(links);
  first_by_address_.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const auto* link = static_cast<const TsLink*>(support::ListItem(links, i));
    if (link == nullptr || link->address == nullptr) continue;
    const TsAddress& a = *link->address;
    // emplace keeps an existing entry, so the first link in list order wins.
    first_by_address_.emplace(Key(a.zone, a.net, a.node, a.point), link);
  }
}

const TsLink* LinkIndex::Find(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) const {
  if (zone == 0) return nullptr;
  auto found = first_by_address_.find(Key(zone, net, node, point));
  return found == first_by_address_.end() ? nullptr : found->second;
}

const TsLink* LinkIndex::Find(const TsAddress& address) const {
  return Find(address.zone, address.net, address.node, address.point);
}

uint64_t LinkIndex::Key(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  return (static_cast<uint64_t>(zone) << 48) | (static_cast<uint64_t>(net) << 32) |
         (static_cast<uint64_t>(node) << 16) | point;
}

}  // namespace tessera::core
