// sync_barrier.cc -- the one sync a TIC's work ends with, before the TIC leaves the inbound.
#include "toss/sync_barrier.h"

namespace tessera::toss {

// Until the platform offers a file-system barrier, nothing more is synced here than what
// each writer syncs itself (the journal head, the copies of moves across file systems).
void SyncBarrier(const std::vector<std::string>& /*directories*/) {}

}  // namespace tessera::toss
