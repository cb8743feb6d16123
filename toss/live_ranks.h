// live_ranks.h -- the position of an element in a list that only grows at its end but
// loses elements anywhere: element numbers never change, positions do.
#pragma once

#include <cstdint>
#include <vector>

namespace tessera::toss {

// Elements are numbered 0, 1, ... in the order they are appended. RankOf counts the
// elements still there before a number in O(log n); Append and Remove are O(log n)
// (amortized: the counting tree is rebuilt when it doubles).
class LiveRanks {
 public:
  // Adds an element at the end; returns its number.
  uint32_t Append();
  // Marks element `number` removed (once).
  void Remove(uint32_t number);
  // The number of elements not removed with a number below `number`: the position of
  // element `number` in the list, counted from 0.
  uint32_t RankOf(uint32_t number) const;
  uint32_t appended() const { return static_cast<uint32_t>(removed_.size()); }

 private:
  void Rebuild(std::size_t capacity);

  std::vector<uint8_t> removed_;  // per element number
  std::vector<uint32_t> tree_;    // Fenwick tree of removals over the capacity
};

}  // namespace tessera::toss
