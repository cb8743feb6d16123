// refusals.cc -- the notices and replies for a request the robot does not accept.
#include "robot/refusals.h"

#include <initializer_list>
#include <string>

#include "robot/outgoing_message.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

// The first own address counts as the main one. Without own addresses the text is empty, and the
// messages built from it then carry an empty sender.
std::string MainAddress(const TsSetup& setup) {
  if (support::ListCount(setup.addresses) == 0) return std::string();
  return support::PrintAddress(
      *static_cast<const TsAddress*>(support::ListItem(setup.addresses, 0)));
}

// Posted as the robot's own; whether the post worked is not examined.
void Post(ScanContext& context, const std::string& to_address, const char* subject,
          const char* attributes, std::initializer_list<std::string> body) {
  // The message lives for this one call: the handle is filled, posted, and its texts are freed on
  // return, so nothing has to be kept by the two callers.
  OutgoingMessage message(context.setup);
  message.From("Tessera", MainAddress(context.setup))
      .To("Sysop", to_address)
      .Subject(subject)
      .Attributes(attributes)
      .Notice();
  // The lines go in as listed; an empty string in the list becomes the blank line between two
  // paragraphs.
  for (const std::string& line : body) message.Line(line);
  message.Post(context.host);
}

}  // namespace

// Two messages go out: the first from the main address to itself, marked as received, the second
// to the sender's address, marked hold. The request itself is untouched here; HandleRequest kills
// it after this returns.
void RefuseUnknownLink(ScanContext& context, const TsStoredAddress& sender) {
  const std::string address = support::PrintAddress(sender);
  Post(context, MainAddress(context.setup), "Unknown link requested audit.", "PVT LOC RCV",
       {"Tessera detected request of audit from unknown link - " + address, "",
        "Access is denied!"});
  Post(context, address, "You not listed on my system!", "PVT LOC HLD",
       {"You not listed in my config, and your access is denied.", "Contact to SysOp for fix it!"});
}

// Works like the refusal above with other texts. Neither text repeats the password that was given,
// nor the right one.
void RefuseWrongPassword(ScanContext& context, const TsStoredAddress& sender) {
  const std::string address = support::PrintAddress(sender);
  Post(context, MainAddress(context.setup), "Get request to audit with incorrect password.",
       "PVT LOC RCV",
       {"Tessera detected request of audit from link - " + address + " with incorrect password!",
        "", "Access is denied!"});
  Post(context, address, "Incorrect password!", "PVT LOC HLD",
       {"You request audit with me, but send me incorrect password.",
        "Contact to SysOp for fix it this problem.", "", "Access is denied!"});
}

}  // namespace tessera::robot
