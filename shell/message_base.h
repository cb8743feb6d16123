// message_base.h -- the five functions of the message-base plug-in, bound by name.
#pragma once

#include "shell/plugin_table.h"
#include "tessera/plugin.h"

namespace tessera::shell {

struct MessageBase {
  TsReadMessageFunction read_message = nullptr;
  TsPostMessageFunction post_message = nullptr;
  TsDisposeMessageFunction dispose_message = nullptr;
  TsKillMessageFunction kill_message = nullptr;
  TsReadHeaderFunction read_header = nullptr;
};

// Binds every function of `base` that is not bound yet (the lowest slot exporting a
// name wins). If one stays missing, logs "VELLUMD.DLL: Incorrect version, corrupt or
// missed!" with mark "!" and returns false.
bool BindMessageBase(const PluginTable& plugins, MessageBase* base);

}  // namespace tessera::shell
