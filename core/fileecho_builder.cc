// fileecho_builder.cc -- a FileechoBlock into a fileecho record.
#include "core/fileecho_builder.h"

#include <string_view>

#include "core/fileecho_flags.h"
#include "core/pascal_string.h"
#include "core/records.h"
#include "support/list.h"
#include "support/paths.h"

namespace tessera::core {
namespace {

// The subscriptions of the used link entries that `links` knows. They are malloc'd one by
// one, not taken from the arena: the robot takes subscriptions out and frees them.
TsList* BuildSubscriptions(const FileechoBlock& block, const LinkIndex& links,
                           const TsFileechoFlags& flags) {
  const LinkEntry* entries[kMaxFileechoLinks];
  const TsLinkFlags* linked[kMaxFileechoLinks];
  int count = 0;
  bool any = false;
  const int used = UsedLinkEntries(block);
  for (int i = 0; i < used; ++i) {
    const LinkEntry& entry = block.links[i];
    if (entry.zone == 0) continue;
    any = true;
    const TsLinkFlags* link = links.FindFlags(entry.zone, entry.net, entry.node, entry.point);
    if (link == nullptr) continue;
    entries[count] = &entry;
    linked[count++] = link;
  }
  if (!any) return nullptr;
  TsList* list = support::NewList();
  if (count == 0) return list;
  support::ListReserve(list, count);
  for (int k = 0; k < count; ++k) {
    const LinkEntry& entry = *entries[k];
    const std::string_view domain = PascalText(entry.domain);
    auto* subscription = NewRecord<TsSubscription>();
    subscription->address = NewRecord<TsAddress>();
    *subscription->address =
        TsAddress{entry.zone,
                  entry.net,
                  entry.node,
                  entry.point,
                  support::CopyText(domain.data(), static_cast<int64_t>(domain.size())),
                  entry.active};
    subscription->mode = SubscriptionMode(flags, *linked[k]);
    support::ListAppend(list, subscription);
  }
  return list;
}

}  // namespace

TsFileecho* BuildFileecho(const FileechoBlock& block, const LinkIndex& links,
                          const TsAddress* main_address, RecordArena& arena) {
  auto* fileecho = arena.New<TsFileecho>();
  fileecho->name = arena.CopyText(PascalText(block.name));
  fileecho->path = arena.CopyText(support::NormalisePath(PascalText(block.path)));
  fileecho->flags = ParseFileechoFlags(PascalText(block.flags), main_address);
  fileecho->description = arena.CopyText(PascalText(block.description));
  fileecho->group = arena.CopyText(PascalText(block.group));
  fileecho->subscriptions = BuildSubscriptions(block, links, fileecho->flags);
  return fileecho;
}

}  // namespace tessera::core
