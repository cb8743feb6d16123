// key_index.h -- element numbers by the hash of their key, in one flat table.
//
// The duplicate base finds its live elements through this: eight bytes a slot, at most
// three quarters of the slots used, no allocation per element. Several elements may share
// a hash; the caller tells them apart by their keys.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tessera::toss {

class KeyIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  void Insert(uint32_t hash, uint32_t number);
  // Takes out the entry of `number` under `hash`, if there is one.
  void Erase(uint32_t hash, uint32_t number);
  // The first number under `hash` that `matches` accepts, or kNone.
  uint32_t Find(uint32_t hash, const std::function<bool(uint32_t number)>& matches) const;

 private:
  std::size_t Home(uint64_t slot) const;
  void Grow();

  // A slot is the hash above the number plus one; 0 is an empty slot.
  std::vector<uint64_t> slots_;
  std::size_t used_ = 0;
};

}  // namespace tessera::toss
