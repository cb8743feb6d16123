// scan.h -- the SCAN command: the request robot run with the bound message base.
#pragma once

#include "shell/message_base.h"
#include "tessera/plugin.h"

namespace tessera::shell {

// Runs the request robot over the netmail area with `base` (bound), the break flag, the
// console's status marks and the spinner.
void Scan(const MessageBase& base, TsSetup& setup, TsList* lines);

}  // namespace tessera::shell
