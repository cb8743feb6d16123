// name_filter.cc -- open addressing over 64-bit hashes of names in CP866 upper case.
#include "platform/posix/name_filter.h"

#include "platform/posix/upper_byte.h"

namespace tessera::platform::posix {
namespace {

// FNV-1a in 64 bits, then mixed so that the low bits spread; never 0, the empty slot.
uint64_t UpperHash64(std::string_view name) {
  uint64_t hash = 14695981039346656037u;
  for (char c : name) hash = (hash ^ UpperByte(c)) * 1099511628211u;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  hash ^= hash >> 33;
  return hash == 0 ? 1 : hash;
}

}  // namespace

void NameFilter::Add(std::string_view name) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  Place(UpperHash64(name));
}

bool NameFilter::MayHold(std::string_view name) const {
  if (slots_.empty()) return false;
  uint64_t hash = UpperHash64(name);
  size_t mask = slots_.size() - 1;
  for (size_t at = static_cast<size_t>(hash) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    if (slots_[at] == hash) return true;
  }
  return false;
}

void NameFilter::Grow() {
  std::vector<uint64_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
  used_ = 0;
  for (uint64_t hash : old) {
    if (hash != 0) Place(hash);
  }
}

void NameFilter::Place(uint64_t hash) {
  size_t mask = slots_.size() - 1;
  size_t at = static_cast<size_t>(hash) & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    if (slots_[at] == hash) return;
  }
  slots_[at] = hash;
  ++used_;
}

}  // namespace tessera::platform::posix
