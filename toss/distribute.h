// distribute.h -- sending a stored file on to the links of its fileecho.
#pragma once

#include <string>
#include <vector>

#include "toss/fileecho_snapshot.h"
#include "toss/tic_record.h"
#include "toss/toss_journal.h"
#include "toss/toss_run.h"

namespace tessera::toss {

// The dupe trapper: clears from `links` every slot that the TIC's seen-by list names
// (logging each but the sender as a dupe link) and the origin and from addresses. Returns
// the number of dupe links.
int TrapDupes(const TicRecord& tic, LinkTable* links);

// Switches the run to receive-only mode when the outbound's file system has no more than
// MAXFREEOUTBOUND kilobytes free (once: receive-only mode holds for the rest of the run).
void CheckOutboundSpace(TossRun& run);

// For every active slot, in slot order: "Send to", the file queued ('N'), a TIC written for
// the link and queued ('K'). Links the journal has sent already are passed over, a file
// it queued is not queued again, and a TIC it was writing is queued when complete, else
// written anew. Nothing in receive-only mode. The directories of the TICs written go to
// `tic_directories`. False when there were links but the outbound has no room (receive-only
// mode by SwitchToReceiveOnly, or a TIC not written for a full disk, StopForRoom): the TIC
// must wait for a run that can send it.
bool SendToLinks(TossRun& run, TossJournal& journal, const TicRecord& tic,
                 const FileechoSnapshot& snapshot, std::vector<std::string>* tic_directories);

// The dupe trapper, the outbound check and the sending, in that order; SendToLinks's result.
bool Distribute(TossRun& run, TossJournal& journal, const TicRecord& tic,
                FileechoSnapshot* snapshot, std::vector<std::string>* tic_directories);

}  // namespace tessera::toss
