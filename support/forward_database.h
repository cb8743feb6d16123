// forward_database.h -- FORWARD.DAT: the requests forwarded to uplinks and still pending.
//
// The robot adds records when it forwards a request; the toss takes them out when the
// fileecho they asked for arrives and is created.
#pragma once

#include <string>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::support {

// One record as its line: Time, Area (both upper case), the requester in full
// ("zone:net/node.point") and Flag, separated by single blanks (an empty Flag leaves the
// line ending in a blank).
std::string ForwardLine(const TsForward& forward);

// A new record (malloc'd, disposable as the configuration's forward records are).
TsForward* NewForward(std::string_view time, std::string_view area,
                      const TsStoredAddress& requester, std::string_view flag);
void DisposeForward(TsForward* forward);

// Puts `forward` into the configuration's forward list, kept in its order (area, then the
// requester as text), and returns true. When a record for the same area and requester is
// already pending, the list keeps that one, `forward` is disposed of and false returned.
bool AddForward(TsSetup& setup, TsForward* forward);
// Takes `forward` out of the list again and disposes of it.
void RemoveForward(TsSetup& setup, TsForward* forward);

// Rewrites FORWARD.DAT of the home directory from the whole list, one line per record in
// list order, through a synced temporary file. False when it cannot be written.
bool WriteForwardDatabase(const TsSetup& setup);

}  // namespace tessera::support
