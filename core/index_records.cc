// index_records.cc -- the list records of the configuration as fixed index records.
#include "core/index_records.h"

#include <cstring>

#include "core/fileecho_flags.h"
#include "core/index_fields.h"
#include "support/list.h"

namespace tessera::core {
namespace {

// Format characters of the base formats 0 to 5.
constexpr char kBaseFormatCharacters[] = {'T', 'F', 'S', 'J', 'H', 'U'};

}  // namespace

void FillDescriptionRecord(const TsDescription& entry, DescriptionRecord* out) {
  AssignPascal(&out->name, TextOf(entry.name));
  AssignPascal(&out->description, TextOf(entry.description));
}

void FillAnnounceRecord(const TsAnnounce& announce, AnnounceRecord* out) {
  std::memset(out, 0, sizeof(*out));
  out->base_format = announce.base_format < std::size(kBaseFormatCharacters)
                         ? kBaseFormatCharacters[announce.base_format]
                         : kBaseFormatCharacters[0];
  AssignPascal(&out->base_path, TextOf(announce.base_path));
  out->from = ShortOf(announce.from);
  AssignPascal(&out->groups, announce.groups == nullptr ? "*" : announce.groups);
  out->destination = ShortOf(announce.destination);
}

void FillNewAreaRecord(const TsNewAreaGroup& group, const char* fileecho_dir, NewAreaRecord* out) {
  std::memset(out, 0, sizeof(*out));
  out->uplink = ShortOf(group.uplink);
  out->group = group.group;
  AssignPascal(&out->base_path,
               TextOf(group.base_path != nullptr ? group.base_path : fileecho_dir));
  if (group.flags != nullptr) AssignPascal(&out->flags, RenderFileechoFlags(*group.flags));
  const int32_t links = std::min<int32_t>(support::ListCount(group.links), std::size(out->links));
  for (int32_t i = 0; i < links; ++i) {
    out->links[i] = ShortOf(static_cast<const TsAddress*>(support::ListItem(group.links, i)));
  }
}

void FillFileechoBlock(const TsFileecho& fileecho, char default_group, FileechoBlock* out) {
  std::memset(out, 0, sizeof(*out));
  AssignPascal(&out->name, TextOf(fileecho.name));
  AssignPascal(&out->path, TextOf(fileecho.path));
  AssignPascal(&out->flags, RenderFileechoFlags(fileecho.flags));
  AssignPascal(&out->description, TextOf(fileecho.description));
  if (fileecho.group != nullptr) {
    AssignPascal(&out->group, fileecho.group);
  } else if (default_group != 0) {
    AssignPascal(&out->group, std::string_view(&default_group, 1));
  }
  int stored = 0;
  for (int32_t i = 0; i < support::ListCount(fileecho.subscriptions) && stored < kMaxFileechoLinks;
       ++i) {
    const auto* subscription =
        static_cast<const TsSubscription*>(support::ListItem(fileecho.subscriptions, i));
    if (subscription == nullptr || subscription->address == nullptr) continue;
    const TsAddress& address = *subscription->address;
    LinkEntry& entry = out->links[stored++];
    entry.zone = address.zone;
    entry.net = address.net;
    entry.node = address.node;
    entry.point = address.point;
    AssignPascal(&entry.domain, TextOf(address.domain));
    entry.active = address.flag != 0 ? 1 : 0;
    entry.mode = subscription->mode != 0 ? subscription->mode : ' ';
  }
}

}  // namespace tessera::core
