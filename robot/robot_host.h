// robot_host.h -- what the request robot needs from the program that runs it.
//
// The robot knows the setup record, the configuration files and the templates; the
// message-base plug-in, the console and the break flag belong to the program
// (shell/robot_host.cc implements this for tessera, the tests a fake).
#pragma once

#include <cstdint>

#include "tessera/plugin.h"

namespace tessera::robot {

class RobotHost {
 public:
  virtual ~RobotHost() = default;

  // The message-base functions: vellum_readmessage (5: no more messages), readheader (4:
  // no message with this number, 5: no more), killmessage, postmessage (0 when written,
  // else the plug-in's error number) and disposemessage.
  virtual int32_t ReadMessage(TsMessage* message) = 0;
  virtual int32_t ReadHeader(TsMessage* message) = 0;
  virtual void KillMessage(TsMessage* message) = 0;
  virtual int32_t PostMessage(TsMessage* message) = 0;
  virtual void DisposeMessage(TsMessage* message) = 0;

  // Switch the break flag off and on again, each with its log line.
  virtual void DisableBreak() = 0;
  virtual void RestoreBreak() = 0;

  // Ends the console line of a scanned message with its "OK" mark.
  virtual void MessageDone() = 0;
  // Advances the console progress indicator; a plain function, as the report run takes one.
  using ProgressFunction = void (*)();
  virtual ProgressFunction Progress() const = 0;
};

}  // namespace tessera::robot
