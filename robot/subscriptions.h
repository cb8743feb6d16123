// subscriptions.h -- linking a link to a fileecho in memory, and unlinking or pausing it.
#pragma once

#include <cstdint>
#include <string>

#include "tessera/plugin.h"

namespace tessera::robot {

// A fileecho holds at most this many subscribers.
inline constexpr int32_t kMaxSubscribers = 512;

// How an area command treats its sign: kNormal links (+) and unlinks (-); kPause resumes
// (+) and pauses (-).
enum class CommandMode { kPause, kNormal };
enum class Activity { kPaused, kActive };

// The first subscription of `fileecho` whose address equals the link's; null when none.
TsSubscription* FindSubscription(const TsFileecho& fileecho, const TsLink& link);
int32_t SubscriberCount(const TsFileecho& fileecho);

// Every subscription of the link is removed; when the access rules allow a mode, one is
// added with that mode and `activity`. Returns the status text of the mode (see
// LinkedStatus), "not linked, access denied" without access.
std::string LinkToArea(const TsLink& link, TsFileecho* fileecho, Activity activity);

// kNormal: removes the link's subscriptions, "unlinked". kPause: "already paused" when its
// subscription is paused, else it is linked again as paused (LinkToArea), "paused"; one the
// access rules would not give (the sysop linked it by hand) is paused where it stands
// instead of being dropped. A link without a subscription: "not linked".
std::string UnlinkFromArea(const TsLink& link, TsFileecho* fileecho, CommandMode mode);

}  // namespace tessera::robot
