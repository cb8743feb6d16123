// toss.h -- the TOSS command: the TICs of the inbound stored, sent on or moved aside.
#pragma once

#include "tessera/plugin.h"
#include "toss/toss_host.h"

namespace tessera::toss {

// One toss run over `setup`'s inbound. First finishes the TIC that a killed run left in
// TOSS.JNL, then tosses every TIC listed, writes the new-fileecho and bad-TIC reports and
// the statistics, and erases HATCH.DAT. The hooks and the mailer are `host`'s; the run may
// switch the setup to receive-only mode through it.
void Toss(TsSetup& setup, TossHost& host);

}  // namespace tessera::toss
