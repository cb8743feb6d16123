// forward.cc -- passing a request for a fileecho the node lacks on to an uplink.
#include "robot/forward.h"

#include "robot/config_index.h"
#include "robot/forward_database.h"
#include "robot/outgoing_message.h"
#include "support/address.h"
#include "support/dates.h"
#include "support/list.h"
#include "support/log_sink.h"
#include "support/text.h"
#include "support/wildcard.h"

namespace tessera::robot {
namespace {

// Decides whether a link's request for a missing fileecho may go to an uplink, then records it and
// posts a netmail. ForwardRequest checks the link's quota against the records PendingOf counts,
// lets ChooseUplink pick an uplink, builds the message, saves the record and posts last. An empty
// status means there was nobody to ask, while a refusal or a failure has its own text. The
// requesting link must have an address, as it is dereferenced without a test.
int32_t PendingOf(const TsSetup& setup, const TsLink& link) {
  const TsStoredAddress address = support::ToStored(*link.address);
  int32_t count = 0;
  for (int32_t i = 0; i < support::ListCount(setup.forwards); ++i) {
    const auto* forward = static_cast<const TsForward*>(support::ListItem(setup.forwards, i));
    if (support::SameAddress(forward->address, address)) ++count;
  }
  return count;
}

bool Offers(const TsUplink& uplink, const std::string& area) {
  for (int32_t i = 0; i < support::ListCount(uplink.areas); ++i) {
    const auto* mask = static_cast<const TsDescription*>(support::ListItem(uplink.areas, i));
    // An empty mask is passed over and so offers nothing.
    if (mask->name != nullptr && mask->name[0] != '\0' && support::WildcardMatch(mask->name, area))
      return true;
  }
  return false;
}

const TsUplink* ChooseUplink(const TsSetup& setup, const TsLink& link, const std::string& area) {
  for (int32_t i = 0; i < support::ListCount(setup.uplinks); ++i) {
    const auto* uplink = static_cast<const TsUplink*>(support::ListItem(setup.uplinks, i));
    const int32_t minimum = uplink->options.min_level;
    // A level of 0 on either side lifts the restriction; otherwise a minimum of 5 shuts out a link
    // of level 1.
    if (minimum != 0 && link.flags.level != 0 && minimum > link.flags.level) continue;
    if (Offers(*uplink, area)) return uplink;
  }
  return nullptr;
}

bool IsHold(const TsLink& link) { return link.route_flavour == 'H' || link.route_flavour == 'h'; }

}  // namespace

ForwardResult ForwardRequest(ScanContext& context, const Request& request,
                             const std::string& area) {
  TsSetup& setup = context.setup;
  const TsLink& link = *request.link;
  // Tested before the quota, so a node without uplinks gives the empty status even to a link whose
  // quota is 0.
  if (support::ListCount(setup.uplinks) == 0) return {};
  if (link.flags.forward_quota == 0) return {"forward disabled"};
  // With a quota of 2, two records already in the list refuse the third request.
  if (PendingOf(setup, link) >= link.flags.forward_quota) return {"forward limit reached"};
  const TsUplink* uplink = ChooseUplink(setup, link, area);
  if (uplink == nullptr) return {};
  const std::string uplink_address = support::PrintAddress(uplink->address);
  const TsLink* uplink_link = FindLink(setup, uplink->address);
  // No other uplink is tried, and nothing has been recorded or posted yet.
  if (uplink_link == nullptr) {
    support::Log('!', "Unknown uplink " + uplink_address + ". Forward reject!");
    return {"forward error"};
  }

  const bool hold = IsHold(*uplink_link);
  // Zone 0 means the uplink sets no sender address; the address the request was sent to is used
  // then.
  const TsStoredAddress& from = uplink->options.from.zone != 0 ? uplink->options.from : request.to;
  OutgoingMessage message(setup);
  message.From("Tessera+", support::PrintAddress(from))
      .To("SysOp", uplink_address)
      .Subject(support::Upper(uplink_link->password == nullptr ? "" : uplink_link->password))
      .Attributes(hold ? "PVT LOC K/S HLD" : "PVT LOC K/S")
      .Notice();
  // The literal is split because a hex escape takes every hex digit after it: joined, the F of
  // FLAGS would become part of the character code.
  if (!hold)
    message.Line(
        "\x01"
        "FLAGS: DIR");
  const std::string wanted = uplink->options.plus != 0 ? area : "+" + area;
  message.Line(uplink->options.c != 0 ? support::Lower(wanted) : support::Upper(wanted));

  const bool no_flag = link.flags.n != 0 || uplink->options.n != 0;
  TsForward* forward = NewForward(support::CurrentTimeValueText(), support::Upper(area),
                                  support::ToStored(*link.address), no_flag ? "" : "-0");
  // Added before the write, which takes its records from the setup's list.
  const bool added = AddForward(setup, forward);
  if (!WriteForwardDatabase(setup)) {
    // Takes back only a record this call added. When AddForward returned false, the list already
    // held one for the same area and link, and that one must stay.
    if (added) RemoveForward(setup, forward);
    support::Log('!', "Unable update or create forward data file!");
    return {"forward error"};
  }
  // A failed post leaves the record in the list and on disk, where it still counts toward the
  // link's quota.
  if (message.Post(context.host) != 0) {
    support::Log('!', "Unable post forward message!");
    return {"forward error"};
  }
  return {"request forwarded to " + uplink_address, true};
}

}  // namespace tessera::robot
