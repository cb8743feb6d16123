// new_fileecho_record.cc -- the fileecho record of a fileecho the toss creates.
#include "toss/new_fileecho_record.h"

#include <cstdlib>
#include <string>

#include "support/address.h"
#include "support/fileecho_flags.h"
#include "support/link_copy.h"
#include "support/list.h"

namespace tessera::toss {
namespace {

// Builds a fileecho record in memory from the block of a new fileecho. Texts are copied into the
// record, the flag text is parsed, and link slots become subscriptions. The flags must be parsed
// before the links are walked, since each mode is computed from them.
char* Copy(std::string_view text) {
  return support::CopyText(text.data(), static_cast<int64_t>(text.size()));
}

template <typename T>
T* NewRecord() {
  auto* record = static_cast<T*>(std::calloc(1, sizeof(T)));
  if (record == nullptr) std::abort();
  return record;
}

}  // namespace

TsFileecho* NewFileechoRecord(const TsSetup& setup, const NewFileechoBlock& block) {
  auto* fileecho = NewRecord<TsFileecho>();
  fileecho->name = Copy(block.area);
  fileecho->path = Copy(block.path);
  const auto* main_address =
      support::ListCount(setup.addresses) > 0
          ? static_cast<const TsAddress*>(support::ListItem(setup.addresses, 0))
          : nullptr;
  fileecho->flags = support::ParseFileechoFlags(block.flags, main_address);
  fileecho->description = Copy(block.description);
  // Without a group letter the field stays null instead of becoming an empty text.
  fileecho->group = block.group != 0 ? Copy(std::string(1, block.group)) : nullptr;
  for (const TsStoredAddress& slot : block.links) {
    if (slot.zone == 0) continue;
    // The list is made at the first used slot, before the link is looked up, so it can end up
    // empty; with no used slot it stays null.
    if (fileecho->subscriptions == nullptr) fileecho->subscriptions = support::NewList();
    const TsLink* link = support::FindLink(setup.links, slot);
    if (link == nullptr) continue;
    auto* subscription = NewRecord<TsSubscription>();
    subscription->address = support::NewAddress(slot);
    subscription->mode = support::SubscriptionMode(fileecho->flags, link->flags);
    support::ListAppend(fileecho->subscriptions, subscription);
  }
  return fileecho;
}

}  // namespace tessera::toss
