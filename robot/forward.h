// forward.h -- passing a request for a fileecho the node lacks on to an uplink.
#pragma once

#include <string>

#include "robot/scan_context.h"

namespace tessera::robot {

struct ForwardResult {
  std::string status;  // empty when no uplink offers the fileecho
  bool sent = false;
};

// For an add of `area` (upper case), which no configuration file defines: the first uplink
// whose level the link reaches and one of whose masks matches gets a netmail request from
// "Tessera+" for it, and a forward record (now, area, the link, "-0" unless the link's +N
// or the uplink's -N) joins the list and FORWARD.DAT. Statuses: "request forwarded to " +
// the uplink's address; "forward disabled" (+O 0), "forward limit reached", "forward error"
// (uplink not a link, FORWARD.DAT not written, post failed; each logged); empty when the
// node has no uplinks or none offers the fileecho.
ForwardResult ForwardRequest(ScanContext& context, const Request& request, const std::string& area);

}  // namespace tessera::robot
