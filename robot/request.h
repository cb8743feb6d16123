// request.h -- one netmail to the robot: its sender checked, its commands run, its replies
// posted, the message killed or kept.
#pragma once

#include "robot/scan_context.h"

namespace tessera::robot {

// Handles `message` (read with its body), sent to the own address `to`. A sender that is
// not a link, or a link with the wrong password (the subject), is refused and the message
// killed, with nothing else changed. Otherwise the body lines run up to a tear line
// ("---"; kludge lines skipped), the configuration files the commands changed are written
// once each, the replies are posted, and the message is killed or, for a link with +P,
// written anew with " RCV" added to its attributes. A sender address with zone 0 is left
// alone.
void HandleRequest(ScanContext& context, TsMessage* message, const TsStoredAddress& to);

}  // namespace tessera::robot
