// link_index.cc -- finds a link record by address without scanning the link list.
#include "core/link_index.h"

#include "support/list.h"

namespace tessera::core {

LinkIndex::LinkIndex(const TsList* links) {
  const int32_t count = support::ListCount(links);
  std::size_t size = 16;
  int bits = 4;
  while (size < static_cast<std::size_t>(count) * 2) {
    size *= 2;
    ++bits;
  }
  slots_.resize(size);
  shift_ = 64 - bits;
  for (int32_t i = 0; i < count; ++i) {
    const auto* link = static_cast<const TsLink*>(support::ListItem(links, i));
    if (link == nullptr || link->address == nullptr || link->address->zone == 0) continue;
    const TsAddress& a = *link->address;
    const uint64_t key = Key(a.zone, a.net, a.node, a.point);
    std::size_t at = Home(key);
    while (slots_[at].key != 0 && slots_[at].key != key) at = (at + 1) & (slots_.size() - 1);
    // An address already there keeps its first link in list order.
    if (slots_[at].key == 0) slots_[at] = Slot{key, link, link->flags};
  }
}

const LinkIndex::Slot* LinkIndex::FindSlot(uint16_t zone, uint16_t net, uint16_t node,
                                           uint16_t point) const {
  if (zone == 0 || slots_.empty()) return nullptr;
  const uint64_t key = Key(zone, net, node, point);
  for (std::size_t at = Home(key);; at = (at + 1) & (slots_.size() - 1)) {
    if (slots_[at].key == key) return &slots_[at];
    if (slots_[at].key == 0) return nullptr;
  }
}

const TsLink* LinkIndex::Find(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) const {
  const Slot* slot = FindSlot(zone, net, node, point);
  return slot == nullptr ? nullptr : slot->link;
}

const TsLinkFlags* LinkIndex::FindFlags(uint16_t zone, uint16_t net, uint16_t node,
                                        uint16_t point) const {
  const Slot* slot = FindSlot(zone, net, node, point);
  return slot == nullptr ? nullptr : &slot->flags;
}

const TsLink* LinkIndex::Find(const TsAddress& address) const {
  return Find(address.zone, address.net, address.node, address.point);
}

uint64_t LinkIndex::Key(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  return (static_cast<uint64_t>(zone) << 48) | (static_cast<uint64_t>(net) << 32) |
         (static_cast<uint64_t>(node) << 16) | point;
}

std::size_t LinkIndex::Home(uint64_t key) const {
  // Fibonacci hashing: the top bits of the product spread neighbouring addresses.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

}  // namespace tessera::core
