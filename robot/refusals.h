// refusals.h -- the notices and replies for a request the robot does not accept.
#pragma once

#include "robot/scan_context.h"

namespace tessera::robot {

// The notice to the sysop ("Unknown link requested audit.") and the reply to `sender` ("You
// not listed on my system!") for a sender that is not a link.
void RefuseUnknownLink(ScanContext& context, const TsStoredAddress& sender);
// The same pair for a link that gave a wrong password.
void RefuseWrongPassword(ScanContext& context, const TsStoredAddress& sender);

}  // namespace tessera::robot
