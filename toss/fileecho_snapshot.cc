// fileecho_snapshot.cc -- the flat copy of one fileecho that a TIC is tossed with.
#include "toss/fileecho_snapshot.h"

#include "support/address.h"
#include "support/flag_texts.h"
#include "support/link_copy.h"
#include "support/list.h"
#include "support/text.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// Flattens a fileecho into length-limited texts and a fixed table of addresses, so that changes to
// the snapshot stay out of the record it was taken from. A separate lookup turns one such address
// into a copy of its link record.
std::string Cut(const char* text, std::size_t length) {
  return std::string(TextOf(text).substr(0, length));
}

}  // namespace

FileechoSnapshot TakeSnapshot(const TsFileecho& fileecho) {
  FileechoSnapshot snapshot;
  snapshot.name = Cut(fileecho.name, 36);
  snapshot.path = Cut(fileecho.path, 255);
  // Passthrough() searches this text, so it sees only the flags within the first 255 characters.
  snapshot.flags = support::RenderFileechoFlags(fileecho.flags).substr(0, 255);
  snapshot.description = Cut(fileecho.description, 60);
  snapshot.group = Cut(fileecho.group, 26);
  int slot = 0;
  // `slot` advances only for a subscription that has an address, which leaves no gaps: if only
  // items 0 and 2 have one, they fill slots 0 and 1. Once 512 slots are filled the rest are left
  // out.
  for (int32_t i = 0; i < support::ListCount(fileecho.subscriptions) && slot < kLinkSlots; ++i) {
    const auto* subscription =
        static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    if (subscription->address == nullptr) continue;
    const TsAddress& address = *subscription->address;
    TsStoredAddress& entry = snapshot.links[slot++];
    entry.zone = address.zone;
    entry.net = address.net;
    entry.node = address.node;
    entry.point = address.point;
    entry.flag = address.flag;
  }
  return snapshot;
}

TsLinkCopy LinkCopyOf(const TsSetup& setup, const TsStoredAddress& address) {
  TsLinkCopy copy{};
  const TsLink* link = support::FindLink(setup.links, address);
  if (link != nullptr) support::FillLinkRecord(*link, &copy);
  return copy;
}

}  // namespace tessera::toss
