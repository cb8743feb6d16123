// config_dump_test_support.h -- the lists a run builds, as text, to compare two runs.
#pragma once

#include <string>
#include <vector>

#include "core/core_host_test_support.h"
#include "core/fileecho_flags.h"
#include "core/link_flags.h"
#include "support/address.h"

namespace tessera::core::testing {

inline std::string AddressText(const TsAddress* address) {
  if (address == nullptr) return "<none>";
  return support::PrintAddress(*address) + "/" + std::to_string(address->flag);
}
inline std::string Optional(const char* text) {
  return text == nullptr ? "<null>" : "[" + std::string(text) + "]";
}

// Every list that the index files hold, one line per item, with nulls told from texts.
inline std::vector<std::string> Dump(const TsSetup& setup) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < support::ListCount(setup.links); ++i) {
    const auto* link = Item<TsLink>(setup.links, i);
    lines.push_back("link " + AddressText(link->address) + " " + Optional(link->name) + " " +
                    Optional(link->password) + " " + Optional(link->groups) + " " +
                    RenderLinkFlags(link->flags) + " " + std::to_string(+link->route_flavour));
  }
  for (int32_t i = 0; i < support::ListCount(setup.fileechos); ++i) {
    const auto* fileecho = Item<TsFileecho>(setup.fileechos, i);
    std::string line = "fileecho " + Optional(fileecho->name) + " " + Optional(fileecho->path) +
                       " " + RenderFileechoFlags(fileecho->flags) + " " +
                       Optional(fileecho->description) + " " + Optional(fileecho->group);
    for (int32_t s = 0; s < support::ListCount(fileecho->subscriptions); ++s) {
      const auto* subscription = Item<TsSubscription>(fileecho->subscriptions, s);
      line += " " + AddressText(subscription->address) + subscription->mode;
    }
    lines.push_back(line);
  }
  for (int32_t i = 0; i < support::ListCount(setup.descriptions); ++i) {
    const auto* entry = Item<TsDescription>(setup.descriptions, i);
    lines.push_back("description " + Optional(entry->name) + " " + Optional(entry->description));
  }
  for (int32_t i = 0; i < support::ListCount(setup.announces); ++i) {
    const auto* announce = Item<TsAnnounce>(setup.announces, i);
    lines.push_back("announce " + std::to_string(+announce->base_format) + " " +
                    Optional(announce->base_path) + " " + AddressText(announce->from) + " " +
                    Optional(announce->groups) + " " + Optional(announce->reserved) + " " +
                    AddressText(announce->destination));
  }
  for (int32_t i = 0; i < support::ListCount(setup.new_area_groups); ++i) {
    const auto* group = Item<TsNewAreaGroup>(setup.new_area_groups, i);
    std::string line =
        "newarea " + AddressText(group->uplink) + " " + std::to_string(+group->group) + " " +
        Optional(group->base_path) + " " +
        (group->flags == nullptr ? "<no flags>" : RenderFileechoFlags(*group->flags));
    for (int32_t l = 0; l < support::ListCount(group->links); ++l)
      line += " " + AddressText(Item<TsAddress>(group->links, l));
    lines.push_back(line);
  }
  lines.push_back("netmail " + Optional(setup.netmail) + " " + Optional(setup.netmail_reply) +
                  " log " + Optional(setup.log_dir) + " announce " + Optional(setup.announce_dir));
  for (int32_t i = 0; i < support::ListCount(setup.addresses); ++i)
    lines.push_back("address " + AddressText(Item<TsAddress>(setup.addresses, i)));
  return lines;
}

}  // namespace tessera::core::testing
