// name_filter.h -- which names a large directory may hold, in a few bytes a name.
//
// A directory that is only written into (outgoing TICs, thousands a run) need not keep its
// names spelled out to be resolved: it is enough to know that no name of it matches a new
// one in any case. The filter keeps a 64-bit hash of each name's CP866 upper case. A name
// it does not hold is surely absent; one it holds may be there, in some spelling, and is
// checked on disk. Names are never taken out: a removed one only costs that check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessera::platform::posix {

class NameFilter {
 public:
  void Add(std::string_view name);
  // False when no name that differs from `name` at most in case was added.
  bool MayHold(std::string_view name) const;
  size_t size() const { return used_; }

 private:
  void Grow();
  void Place(uint64_t hash);

  std::vector<uint64_t> slots_;  // 0: empty; a power of two long, at most 3/4 in use
  size_t used_ = 0;
};

}  // namespace tessera::platform::posix
