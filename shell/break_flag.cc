// break_flag.cc -- the logged switches of the platform's break flag.
#include "shell/break_flag.h"

#include "platform/signals.h"
#include "shell/log.h"

namespace tessera::shell {

void DisableBreak() {
  platform::SetBreakEnabled(false);
  TheLog().Write('D', "Ctrl-Break disabled.");
}

void RestoreBreak() {
  platform::SetBreakEnabled(true);
  TheLog().Write('D', "Ctrl-Break restored.");
}

}  // namespace tessera::shell
