// fileecho_snapshot.h -- the flat copy of one fileecho that a TIC is tossed with.
//
// Built from the fileecho record when the TIC is tossed; the dupe trapper clears slots of
// its link table, so nothing a TIC does reaches the configuration.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

inline constexpr int kLinkSlots = 512;
using LinkTable = std::array<TsStoredAddress, kLinkSlots>;

struct FileechoSnapshot {
  std::string name;         // at most 36 characters
  std::string path;         // at most 255
  std::string flags;        // the rendering of the fileecho flags, at most 255
  std::string description;  // at most 60
  std::string group;        // at most 26
  // The subscriptions in order, slot 1 first: zone, net, node, point and the active flag
  // (the domain left empty); unused slots are zero.
  LinkTable links{};

  bool Passthrough() const { return flags.find("-0") != std::string::npos; }
};

// The snapshot of `fileecho` as it stands now.
FileechoSnapshot TakeSnapshot(const TsFileecho& fileecho);

// The link copy of the first link record with the four numbers of `address`; all zero
// when there is none.
TsLinkCopy LinkCopyOf(const TsSetup& setup, const TsStoredAddress& address);

}  // namespace tessera::toss
