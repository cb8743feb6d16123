// sync_barrier.h -- the one sync a TIC's work ends with, before the TIC leaves the inbound.
#pragma once

#include <string>
#include <vector>

namespace tessera::toss {

// Brings what has been written into `directories` (their file systems, each once) to
// stable storage. A failure is logged (mark "!") and the toss goes on.
void SyncBarrier(const std::vector<std::string>& directories);

}  // namespace tessera::toss
