// accepted_tic.h -- the work on an accepted TIC after its file is stored, and its resumption.
#pragma once

#include "toss/fileecho_snapshot.h"
#include "toss/tic_record.h"
#include "toss/toss_journal.h"
#include "toss/toss_run.h"

namespace tessera::toss {

enum class Resumed { kNo, kYes };

// After the store and the announce copy: the dupe record, the passtrou.dat line, (for a
// TIC of this run) the update and toss_aftertic, the stored-file processing, the dupe
// trapper and the distribution, each unless the journal has it done; then one sync
// barrier, the TIC leaves the inbound and the journal is deleted.
void FinishAcceptedTic(TossRun& run, TicRecord* tic, FileechoSnapshot* snapshot, Resumed resumed);

// Finishes the TIC of a journal that a killed run left: what the journal does not have
// done is done, without checking the TIC again. A journal that cannot be finished (its TIC
// or its stored file gone, its fileecho no longer configured) is logged and deleted; the
// TIC, if any, is then tossed anew by the next run.
void ResumeJournal(TossRun& run, const JournalState& state);

}  // namespace tessera::toss
