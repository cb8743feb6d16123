// break_flag.h -- keeping Ctrl-C and Ctrl-Break away from an update that must not be cut.
#pragma once

namespace tessera::shell {

// Switches the break flag off and logs "Ctrl-Break disabled." with mark "D". A break
// that arrives meanwhile is held until RestoreBreak().
void DisableBreak();
// Switches the break flag on and logs "Ctrl-Break restored." with mark "D".
void RestoreBreak();

}  // namespace tessera::shell
