// reports.cc -- the lists a link can ask for: fileechos of the uplinks, and meta commands.
#include "robot/reports.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "robot/access.h"
#include "robot/config_index.h"
#include "robot/replies.h"
#include "robot/subscriptions.h"
#include "support/address.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"

namespace tessera::robot {
namespace {

// A name that can only name a file of the template directory.
bool IsTemplateName(const std::string& name) {
  // The empty name needs its own test, because all_of is true for it. The cast keeps bytes above
  // 127 from being negative and failing as control characters. A zero byte is turned away by the
  // first comparison, before strchr could match it with its own terminator.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) > ' ' && std::strchr("/\\:.*?\"<>|", c) == nullptr;
  });
}

}  // namespace

// The items are appended to whatever is pending and nothing is rendered here, so the caller has to
// follow up with a rendering. The link must be known, as it is dereferenced at once.
void AvailReport(ScanContext& context, Request& request) {
  const TsLink& link = *request.link;
  const TsSetup& setup = context.setup;
  for (int32_t i = 0; i < support::ListCount(setup.uplinks); ++i) {
    const auto* uplink = static_cast<const TsUplink*>(support::ListItem(setup.uplinks, i));
    // Equal levels pass: a link at level 2 gets the uplinks with minimum 1 and 2, and one with 3
    // is skipped.
    if (link.flags.level < uplink->options.min_level) continue;
    const int32_t count = support::ListCount(uplink->areas);
    if (count == 0) continue;
    const std::string address = support::PrintAddress(uplink->address);
    support::Log('i', "Generation report from: " + address + " [" + std::to_string(count) + "]");
    for (int32_t k = 0; k < count; ++k) {
      const auto* area = static_cast<const TsDescription*>(support::ListItem(uplink->areas, k));
      templates::ReportItem item;
      item.area = support::Upper(support::TextOf(area->name));
      item.status = "forward available";
      item.area_desc = support::TextOf(area->description);
      item.security = std::to_string(uplink->options.min_level);
      item.from = address;
      request.pending.push_back(std::move(item));
    }
  }
}

// The group check comes last and overrides the rest, so a subscribed fileecho of a foreign group
// still shows '-'. That character therefore has several sources: a pause, the level comparison or
// the group.
char MetaStatus(const TsLink& link, const TsFileecho& fileecho) {
  char status = ' ';
  // An address flag of 0 marks a pause; the levels are compared for active subscriptions alone.
  if (const TsSubscription* subscription = FindSubscription(fileecho, link))
    status = subscription->address->flag == 0 ? '-' : LevelMode(link, fileecho);
  if (!GroupOccursIn(fileecho, GroupsOf(link))) status = '-';
  return status;
}

void MetaReport(ScanContext& context, Request& request, const std::string& name) {
  const TsLink& link = *request.link;
  const TsSetup& setup = context.setup;
  std::vector<templates::ReportItem> items;
  for (int32_t i = 0; i < support::ListCount(setup.fileechos); ++i) {
    const auto* fileecho = static_cast<const TsFileecho*>(support::ListItem(setup.fileechos, i));
    const char status = MetaStatus(link, *fileecho);
    // A hidden fileecho leaves no trace in the list, not even a line with a status.
    if (IsInvisibleTo(*fileecho, link)) continue;
    templates::ReportItem item;
    item.area = support::TextOf(fileecho->name);
    item.status = std::string(1, status);
    item.area_desc = support::TextOf(fileecho->description);
    item.security = std::to_string(link.flags.send_level);
    item.from = std::to_string(link.flags.receive_level);
    item.aka_to_use = LinkAddress(link);
    items.push_back(std::move(item));
  }
  templates::Sections sections;
  // The name is checked first, and the || then keeps LoadTemplate from building a path out of a
  // refused one. LIST passes and loads LIST.TPL; ../secret stops at its first dot.
  if (!IsTemplateName(name) || !LoadTemplate(setup, name + ".TPL", &sections)) {
    // After clearing, the head is the one section with text. The items are still handed over, but
    // without an item section they add no lines, so the reply is the single message.
    sections.Clear();
    sections.head.push_back("Meta command: " + name + " not found");
    support::Log('*', "Request meta command " + name + " not found, skip it.");
  }
  // Rendered straight from the local items, so results pending in the request are neither used nor
  // cleared here.
  RenderReply(context, std::move(sections), items);
}

}  // namespace tessera::robot
