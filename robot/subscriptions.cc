// subscriptions.cc -- linking a link to a fileecho in memory, and unlinking or pausing it.
#include "robot/subscriptions.h"

#include <cstdlib>

#include "robot/access.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

bool IsLinkOf(const TsSubscription& subscription, const TsLink& link) {
  return subscription.address != nullptr && link.address != nullptr &&
         support::SameAddress(support::ToStored(*subscription.address),
                              support::ToStored(*link.address));
}

void RemoveSubscriptions(const TsLink& link, TsFileecho* fileecho) {
  TsList* list = fileecho->subscriptions;
  for (int32_t i = support::ListCount(list) - 1; i >= 0; --i) {
    auto* subscription = static_cast<TsSubscription*>(support::ListItem(list, i));
    if (!IsLinkOf(*subscription, link)) continue;
    support::ListRemoveAt(list, i);
    support::DisposeAddress(subscription->address);
    std::free(subscription);
  }
}

void PauseInPlace(const TsLink& link, TsFileecho* fileecho) {
  for (int32_t i = 0; i < support::ListCount(fileecho->subscriptions); ++i) {
    auto* subscription =
        static_cast<TsSubscription*>(support::ListItem(fileecho->subscriptions, i));
    if (IsLinkOf(*subscription, link)) subscription->address->flag = 0;
  }
}

}  // namespace

TsSubscription* FindSubscription(const TsFileecho& fileecho, const TsLink& link) {
  for (int32_t i = 0; i < support::ListCount(fileecho.subscriptions); ++i) {
    auto* subscription = static_cast<TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    if (IsLinkOf(*subscription, link)) return subscription;
  }
  return nullptr;
}

int32_t SubscriberCount(const TsFileecho& fileecho) {
  return support::ListCount(fileecho.subscriptions);
}

std::string LinkToArea(const TsLink& link, TsFileecho* fileecho, Activity activity) {
  const char mode = AccessMode(link, *fileecho);
  RemoveSubscriptions(link, fileecho);
  if (mode == '-') return LinkedStatus(mode);
  auto* subscription = static_cast<TsSubscription*>(std::calloc(1, sizeof(TsSubscription)));
  if (subscription == nullptr) std::abort();
  TsStoredAddress address = support::ToStored(*link.address);
  address.flag = activity == Activity::kActive ? 1 : 0;
  subscription->address = support::NewAddress(address);
  subscription->mode = mode;
  if (fileecho->subscriptions == nullptr) fileecho->subscriptions = support::NewList();
  support::ListAppend(fileecho->subscriptions, subscription);
  return LinkedStatus(mode);
}

std::string UnlinkFromArea(const TsLink& link, TsFileecho* fileecho, CommandMode mode) {
  const TsSubscription* subscription = FindSubscription(*fileecho, link);
  if (subscription == nullptr) return "not linked";
  if (mode == CommandMode::kNormal) {
    RemoveSubscriptions(link, fileecho);
    return "unlinked";
  }
  if (subscription->address->flag == 0) return "already paused";
  if (AccessMode(link, *fileecho) != '-') {
    LinkToArea(link, fileecho, Activity::kPaused);
  } else {
    // Linked again through the rules, a subscription the sysop gave by hand would be lost.
    PauseInPlace(link, fileecho);
  }
  return "paused";
}

}  // namespace tessera::robot
