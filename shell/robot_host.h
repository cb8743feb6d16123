// robot_host.h -- the request robot's view of tessera: the bound message base, the console
// and the break flag.
#pragma once

#include "robot/robot_host.h"
#include "shell/message_base.h"

namespace tessera::shell {

class ShellRobotHost : public robot::RobotHost {
 public:
  // `base` must be bound (BindMessageBase) and outlive the host.
  explicit ShellRobotHost(const MessageBase& base) : base_(base) {}

  int32_t ReadMessage(TsMessage* message) override;
  int32_t ReadHeader(TsMessage* message) override;
  void KillMessage(TsMessage* message) override;
  int32_t PostMessage(TsMessage* message) override;
  void DisposeMessage(TsMessage* message) override;
  void DisableBreak() override;
  void RestoreBreak() override;
  void MessageDone() override;
  ProgressFunction Progress() const override;

 private:
  const MessageBase& base_;
};

}  // namespace tessera::shell
