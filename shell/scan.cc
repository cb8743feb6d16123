// scan.cc -- the SCAN command: the request robot run with the bound message base.
#include "shell/scan.h"

#include "robot/scan.h"
#include "shell/break_flag.h"
#include "shell/spinner.h"
#include "shell/status_mark.h"

namespace tessera::shell {

void Scan(const MessageBase& base, TsSetup& setup, TsList* lines) {
  robot::RobotHost host;
  host.read_message = base.read_message;
  host.read_header = base.read_header;
  host.kill_message = base.kill_message;
  host.post_message = base.post_message;
  host.dispose_message = base.dispose_message;
  host.disable_break = DisableBreak;
  host.restore_break = RestoreBreak;
  host.message_done = [] { StatusMark("OK", Outcome::kSuccess); };
  host.advance_progress = AdvanceSpinner;
  robot::ScanNetmail(setup, lines, host);
}

}  // namespace tessera::shell
