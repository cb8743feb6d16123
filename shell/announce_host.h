// announce_host.h -- the announcer's view of tessera: the bound message base, the console
// and the break flag.
#pragma once

#include "announce/announce_host.h"
#include "shell/message_base.h"

namespace tessera::shell {

class ShellAnnounceHost : public announce::AnnounceHost {
 public:
  // `base` must be bound (BindMessageBase) and outlive the host.
  explicit ShellAnnounceHost(const MessageBase& base) : base_(base) {}

  int32_t PostMessage(TsMessage* message) override;
  void DisposeMessage(TsMessage* message) override;
  void DisableBreak() override;
  void RestoreBreak() override;
  void StatusMark(std::string_view word, announce::Outcome outcome) override;
  ProgressFunction Progress() const override;

 private:
  const MessageBase& base_;
};

}  // namespace tessera::shell
