// area_command.h -- one fileecho subscribed, unsubscribed, paused or resumed by a request.
#pragma once

#include <string_view>

#include "robot/scan_context.h"
#include "robot/subscriptions.h"

namespace tessera::robot {

// `text` is a fileecho name, with "-" in front to remove (pause), "+" or nothing to add
// (resume). The change is made in memory at once and marked for the request's rewrite of
// the file that defines the fileecho; one pending item {area, status, the link's address}
// and one log line "Fileecho: <area> - new status: <status>" follow. A name the
// configuration does not define is forwarded to an uplink when added. A name holding a
// blank or a control character is an unknown fileecho and never forwarded. Nothing is
// done, and no item made, for an empty name, for a defining file that cannot be read or
// rewritten, and for a fileecho invisible to the link (logged).
void AreaCommand(ScanContext& context, Request& request, std::string_view text, CommandMode mode);

}  // namespace tessera::robot
