// robot_host.h -- what the request robot needs from the program that runs it.
#pragma once

#include "tessera/plugin.h"

namespace tessera::robot {

// The message-base functions the program has bound, and its console and break control.
// A callback left null is not called.
struct RobotHost {
  TsReadMessageFunction read_message = nullptr;
  TsReadHeaderFunction read_header = nullptr;
  TsKillMessageFunction kill_message = nullptr;
  TsPostMessageFunction post_message = nullptr;
  TsDisposeMessageFunction dispose_message = nullptr;
  // Keep Ctrl-C and Ctrl-Break away while a request changes messages and files, and let
  // them through again (each logs its own line).
  void (*disable_break)() = nullptr;
  void (*restore_break)() = nullptr;
  // Ends the console line of a scanned message with its "OK" mark.
  void (*message_done)() = nullptr;
  // Advances the console progress indicator while a reply is rendered.
  void (*advance_progress)() = nullptr;
};

}  // namespace tessera::robot
