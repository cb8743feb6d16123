// fileecho_builder.cc -- a FileechoBlock into a fileecho record.
#include "core/fileecho_builder.h"

#include <string>

#include "core/fileecho_flags.h"
#include "core/pascal_string.h"
#include "core/records.h"
#include "platform/fs.h"
#include "support/list.h"

namespace tessera::core {
namespace {

char* Copy(std::string_view text) { return support::CopyText(text.data(), static_cast<int64_t>(text.size())); }

// Platform separators, no doubled separator, no trailing separator.
std::string NormalisePath(std::string_view path) {
  const char separator = platform::Separator();
  std::string native = platform::NativeSeparators(path);
  std::string result;
  result.reserve(native.size());
  for (char c : native) {
    if (c == separator && !result.empty() && result.back() == separator) continue;
    result.push_back(c);
  }
  if (result.size() > 1 && result.back() == separator) result.pop_back();
  return result;
}

TsSubscription* NewSubscription(const LinkEntry& entry, char mode) {
  auto* subscription = NewRecord<TsSubscription>();
  subscription->address = NewRecord<TsAddress>();
  *subscription->address = TsAddress{entry.zone, entry.net, entry.node, entry.point, Copy(PascalText(entry.domain)),
                                     entry.active};
  subscription->mode = mode;
  return subscription;
}

}  // namespace

char SubscriptionMode(const TsFileechoFlags& flags, const TsLinkFlags& link_flags) {
  bool sends = flags.send_security <= link_flags.send_level;
  bool receives = flags.receive_security <= link_flags.receive_level;
  if ((sends && receives) || link_flags.level == 0) return '&';
  if (receives) return '+';
  if (sends) return '*';
  return '-';
}

TsFileecho* BuildFileecho(const FileechoBlock& block, const LinkIndex& links, const TsAddress* main_address) {
  auto* fileecho = NewRecord<TsFileecho>();
  fileecho->name = Copy(PascalText(block.name));
  fileecho->path = Copy(NormalisePath(PascalText(block.path)));
  fileecho->flags = ParseFileechoFlags(PascalText(block.flags), main_address);
  fileecho->description = Copy(PascalText(block.description));
  fileecho->group = Copy(PascalText(block.group));
  for (const LinkEntry& entry : block.links) {
    if (entry.zone == 0) continue;
    if (fileecho->subscriptions == nullptr) fileecho->subscriptions = support::NewList();
    const TsLink* link = links.Find(entry.zone, entry.net, entry.node, entry.point);
    if (link == nullptr) continue;
    support::ListAppend(fileecho->subscriptions, NewSubscription(entry, SubscriptionMode(fileecho->flags, link->flags)));
  }
  return fileecho;
}

}  // namespace tessera::core
