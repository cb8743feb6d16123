// robot_host.cc -- the request robot's calls routed to the message base and the console.
#include "shell/robot_host.h"

#include "shell/break_flag.h"
#include "shell/spinner.h"
#include "shell/status_mark.h"

namespace tessera::shell {

int32_t ShellRobotHost::ReadMessage(TsMessage* message) { return base_.read_message(message); }

int32_t ShellRobotHost::ReadHeader(TsMessage* message) { return base_.read_header(message); }

void ShellRobotHost::KillMessage(TsMessage* message) { base_.kill_message(message); }

int32_t ShellRobotHost::PostMessage(TsMessage* message) { return base_.post_message(message); }

void ShellRobotHost::DisposeMessage(TsMessage* message) { base_.dispose_message(message); }

void ShellRobotHost::DisableBreak() { shell::DisableBreak(); }

void ShellRobotHost::RestoreBreak() { shell::RestoreBreak(); }

void ShellRobotHost::MessageDone() { StatusMark("OK", Outcome::kSuccess); }

robot::RobotHost::ProgressFunction ShellRobotHost::Progress() const { return AdvanceSpinner; }

}  // namespace tessera::shell
