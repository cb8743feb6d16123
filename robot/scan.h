// scan.h -- SCAN: the netmail area read for requests to the robot.
#pragma once

#include "robot/robot_host.h"
#include "tessera/plugin.h"

namespace tessera::robot {

// Reads the netmail area (the first NETMAIL directory) message by message through the
// host's message-base functions. A message not yet received (no "RCV" attribute) whose
// addressee is one of the robot names (upper case) at one of the own addresses is a
// request (see request.h); others are left alone. Changes the in-memory configuration
// (subscriptions, forward records) as the requests ask.
void ScanNetmail(TsSetup& setup, TsList* lines, RobotHost& host);

}  // namespace tessera::robot
