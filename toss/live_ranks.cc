// live_ranks.cc -- positions in a list that grows at its end and loses elements anywhere.
#include "toss/live_ranks.h"

#include <algorithm>

namespace tessera::toss {

uint32_t LiveRanks::Append() {
  if (removed_.size() == tree_.size()) Rebuild(std::max<std::size_t>(64, tree_.size() * 2));
  removed_.push_back(0);
  return static_cast<uint32_t>(removed_.size() - 1);
}

void LiveRanks::Remove(uint32_t number) {
  if (number >= removed_.size() || removed_[number] != 0) return;
  removed_[number] = 1;
  for (std::size_t i = number; i < tree_.size(); i |= i + 1) ++tree_[i];
}

uint32_t LiveRanks::RankOf(uint32_t number) const {
  uint32_t end = std::min<uint32_t>(number, appended());
  uint32_t removed_before = 0;
  // Prefix sum over elements 0 .. end - 1 of the 0-based tree.
  for (int64_t i = static_cast<int64_t>(end) - 1; i >= 0; i = (i & (i + 1)) - 1) {
    removed_before += tree_[static_cast<std::size_t>(i)];
  }
  return end - removed_before;
}

void LiveRanks::Rebuild(std::size_t capacity) {
  tree_.assign(capacity, 0);
  for (std::size_t i = 0; i < removed_.size(); ++i) tree_[i] = removed_[i];
  for (std::size_t i = 0; i < capacity; ++i) {
    std::size_t parent = i | (i + 1);
    if (parent < capacity) tree_[parent] += tree_[i];
  }
}

}  // namespace tessera::toss
