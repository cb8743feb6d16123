// toss_host.h -- what the toss needs from the program that runs it.
//
// The toss knows the setup record, the inbound and the fileechos; the plug-in hooks and the
// mailer belong to the program (shell/toss_host.cc implements this for tessera, the unit
// tests with a fake).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

class TossHost {
 public:
  virtual ~TossHost() = default;

  // Calls the toss hook `name` of every plug-in that exports it, in slot order.
  virtual void CallTossHook(const char* name, TsTossStatus* status) = 0;

  // True when nothing can be queued: no mailer mode, or no mailer bound.
  virtual bool ReceiveOnly() const = 0;
  // Frees the setup record's mailer mode, sets it to none and unbinds the mailer, for the
  // rest of the run: the outbound has no room.
  virtual void SwitchToReceiveOnly() = 0;
  // True once the run is in receive-only mode for lack of room in the outbound (at the start
  // or by SwitchToReceiveOnly), not because no mailer is configured.
  virtual bool OutboundFull() const = 0;

  // getdirectory of the TIC writer's call for `link`: where its TICs go. `from` is the
  // TIC's from address (zone 0 when it has none).
  virtual std::string TicWriterDirectory(const TsAddress& from, const TsShortAddress& link) = 0;
  // addtoqueue of `path` for `link` with the action letter ('N' the file, 'K' its TIC).
  virtual void AddToQueue(const TsAddress& from, const TsLinkCopy& link, char action,
                          std::string_view path) = 0;

  // Free kilobytes of the file system holding `directory` (of its nearest existing parent).
  virtual int64_t FreeKilobytes(const char* directory) = 0;
};

}  // namespace tessera::toss
