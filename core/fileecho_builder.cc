// fileecho_builder.cc -- a FileechoBlock into a fileecho record.
#include "core/fileecho_builder.h"

#include <string>

#include "core/fileecho_flags.h"
#include "core/pascal_string.h"
#include "core/records.h"
#include "support/list.h"
#include "support/paths.h"

namespace tessera::core {
namespace {

char* Copy(std::string_view text) {
  return support::CopyText(text.data(), static_cast<int64_t>(text.size()));
}

TsSubscription* NewSubscription(const LinkEntry& entry, char mode) {
  auto* subscription = NewRecord<TsSubscription>();
  subscription->address = NewRecord<TsAddress>();
  *subscription->address = TsAddress{
      entry.zone, entry.net, entry.node, entry.point, Copy(PascalText(entry.domain)), entry.active};
  subscription->mode = mode;
  return subscription;
}

}  // namespace

TsFileecho* BuildFileecho(const FileechoBlock& block, const LinkIndex& links,
                          const TsAddress* main_address) {
  auto* fileecho = NewRecord<TsFileecho>();
  fileecho->name = Copy(PascalText(block.name));
  fileecho->path = Copy(support::NormalisePath(PascalText(block.path)));
  fileecho->flags = ParseFileechoFlags(PascalText(block.flags), main_address);
  fileecho->description = Copy(PascalText(block.description));
  fileecho->group = Copy(PascalText(block.group));
  for (const LinkEntry& entry : block.links) {
    if (entry.zone == 0) continue;
    if (fileecho->subscriptions == nullptr) fileecho->subscriptions = support::NewList();
    const TsLink* link = links.Find(entry.zone, entry.net, entry.node, entry.point);
    if (link == nullptr) continue;
    support::ListAppend(fileecho->subscriptions,
                        NewSubscription(entry, SubscriptionMode(fileecho->flags, link->flags)));
  }
  return fileecho;
}

}  // namespace tessera::core
