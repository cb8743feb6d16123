// announce_host.h -- what the announcer needs from the program that runs it.
//
// The announcer knows the setup record, the announce directory and the template; the
// message-base plug-in, the console's status marks and spinner and the break flag belong
// to the program (shell/announce_host.cc implements this for tessera, the tests a fake).
#pragma once

#include <cstdint>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::announce {

enum class Outcome { kSuccess, kFailure };

class AnnounceHost {
 public:
  virtual ~AnnounceHost() = default;

  // vellum_postmessage: 0 when the message was written, else the plug-in's error number.
  virtual int32_t PostMessage(TsMessage* message) = 0;
  // vellum_disposemessage: releases what the plug-in put into the message.
  virtual void DisposeMessage(TsMessage* message) = 0;

  // Switch the break flag off and on again, each with its log line.
  virtual void DisableBreak() = 0;
  virtual void RestoreBreak() = 0;

  // The status word at the status column of the console line, which it ends.
  virtual void StatusMark(std::string_view word, Outcome outcome) = 0;
  // Advances the console progress indicator; a plain function, as the report run takes one.
  using ProgressFunction = void (*)();
  virtual ProgressFunction Progress() const = 0;
};

}  // namespace tessera::announce
