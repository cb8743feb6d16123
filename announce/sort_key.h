// sort_key.h -- the order of the announced files (ANNOUNCESORT).
#pragma once

#include <vector>

#include "announce/announce_tic.h"

namespace tessera::announce {

enum class SortKey {
  kNone,    // reverse reading order
  kArea,    // area name, byte by byte
  kFile,    // file name, byte by byte
  kFrom,    // from address: zone, net, node, point
  kOrigin,  // origin address, as kFrom
  kSize,    // size, smallest first
  kDate,    // modification time of the TIC file, oldest first
};

// The key the first word of the ANNOUNCESORT setting names (null or empty: none). A word
// that names no key gives kNone.
SortKey SortKeyOf(const char* setting);

// Sorts ascending by `key`; of two TICs with equal keys the one read later comes first,
// so that without a key the list is in reverse reading order. O(n log n).
void SortTics(SortKey key, std::vector<AnnounceTic>* tics);

}  // namespace tessera::announce
