// commands.h -- the robot's commands: one body line of an authenticated request.
#pragma once

#include <string_view>

#include "robot/scan_context.h"

namespace tessera::robot {

// Runs one body line (neither a kludge nor a tear line), compared in upper case:
// "%AVAIL" (rendered with AVAIL.TPL), "%PAUSE", "%RESUME" or "%UNPAUSE", first word "%ALL",
// "+*" or "+%ALL" and "-%ALL" or "-*" with an optional group argument, a fileecho with an
// optional "+" or "-" (its item waits for the next rendering), and "%" + name, a meta
// command. Every line holding "%" renders what is pending, with AREAFIX.TPL unless named.
void RunCommand(ScanContext& context, Request& request, std::string_view line);

}  // namespace tessera::robot
