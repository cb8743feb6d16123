// packed_entries.h -- the duplicate base's entries kept as packed texts, not as strings.
//
// A base element lives for the whole run, the ones beyond DUPELIMIT included, so its
// seven fields are kept as one packed text (each field's length in one byte, then its
// bytes) in large shared blocks: about the fields' own size per element, with no
// allocation of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toss/dupe_record.h"

namespace tessera::toss {

class PackedEntries {
 public:
  // Keeps `entry`; returns the handle that gives it back. Every field is at most 255
  // bytes, as in a record.
  uint32_t Add(const DupeEntry& entry);
  DupeEntry Get(uint32_t handle) const;

 private:
  std::vector<std::string> blocks_;
};

}  // namespace tessera::toss
