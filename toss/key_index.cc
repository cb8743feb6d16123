// key_index.cc -- element numbers by the hash of their key, in one flat table.
#include "toss/key_index.h"

#include <utility>

namespace tessera::toss {
namespace {

uint64_t SlotOf(uint32_t hash, uint32_t number) {
  return (uint64_t{hash} << 32) | (uint64_t{number} + 1);
}
uint32_t NumberOf(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
uint32_t HashOf(uint64_t slot) { return static_cast<uint32_t>(slot >> 32); }

}  // namespace

std::size_t KeyIndex::Home(uint64_t slot) const { return HashOf(slot) & (slots_.size() - 1); }

void KeyIndex::Grow() {
  const std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
  std::vector<uint64_t> old = std::exchange(slots_, std::vector<uint64_t>(size, 0));
  used_ = 0;
  for (uint64_t slot : old) {
    if (slot != 0) Insert(HashOf(slot), NumberOf(slot));
  }
}

void KeyIndex::Insert(uint32_t hash, uint32_t number) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = SlotOf(hash, number);
  ++used_;
}

void KeyIndex::Erase(uint32_t hash, uint32_t number) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  const uint64_t wanted = SlotOf(hash, number);
  std::size_t hole = hash & mask;
  while (slots_[hole] != wanted) {
    if (slots_[hole] == 0) return;
    hole = (hole + 1) & mask;
  }
  slots_[hole] = 0;
  --used_;
  // Linear probing without tombstones: a later entry of the run whose home is not between
  // the hole and itself moves into the hole, so that every entry stays reachable.
  for (std::size_t at = (hole + 1) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    const std::size_t home = Home(slots_[at]);
    const bool stays = hole < at ? (home > hole && home <= at) : (home > hole || home <= at);
    if (stays) continue;
    slots_[hole] = std::exchange(slots_[at], 0);
    hole = at;
  }
}

uint32_t KeyIndex::Find(uint32_t hash, const std::function<bool(uint32_t number)>& matches) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
    if (HashOf(slots_[at]) == hash && matches(NumberOf(slots_[at]))) return NumberOf(slots_[at]);
  }
  return kNone;
}

}  // namespace tessera::toss
