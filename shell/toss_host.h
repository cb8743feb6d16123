// toss_host.h -- what the toss gets from tessera: the plug-ins' toss hooks and the mailer.
#pragma once

#include "shell/mailer.h"
#include "shell/plugin_table.h"
#include "tessera/plugin.h"
#include "toss/toss_host.h"

namespace tessera::shell {

class ShellTossHost : public toss::TossHost {
 public:
  ShellTossHost(TsSetup& setup, TsList* lines, const PluginTable& plugins, MailerFunctions& mailer)
      : setup_(setup), lines_(lines), plugins_(plugins), mailer_(mailer) {}

  void CallTossHook(const char* name, TsTossStatus* status) override;
  bool ReceiveOnly() const override;
  void SwitchToReceiveOnly() override;
  bool OutboundFull() const override;
  std::string TicWriterDirectory(const TsAddress& from, const TsShortAddress& link) override;
  void AddToQueue(const TsAddress& from, const TsLinkCopy& link, char action,
                  std::string_view path) override;
  int64_t FreeKilobytes(const char* directory) override;

 private:
  TsSetup& setup_;
  TsList* lines_;
  const PluginTable& plugins_;
  MailerFunctions& mailer_;
};

}  // namespace tessera::shell
