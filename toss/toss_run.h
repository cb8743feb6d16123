// toss_run.h -- the state of one toss run that every step shares.
#pragma once

#include <string>
#include <vector>

#include "support/copy.h"
#include "tessera/plugin.h"
#include "toss/dupe_base.h"
#include "toss/fileecho_names.h"
#include "toss/report_log.h"
#include "toss/stored_file.h"
#include "toss/toss_host.h"
#include "toss/toss_journal.h"
#include "toss/toss_status.h"

namespace tessera::toss {

struct TossRun {
  TossRun(TsSetup& run_setup, TossHost& run_host);

  TsSetup& setup;
  TossHost& host;
  TossStatus status;
  DupeBase dupes;
  FileechoNames fileechos;                  // the setup's fileechos by area tag
  std::vector<ReportValues> bad_tics;       // refused and duplicate TICs
  std::vector<ReportValues> new_fileechos;  // TICs that created a fileecho
  support::CopySettings copy;               // SureSwap and renaming, from the setup
  TossJournal journal;                      // home + "/TOSS.JNL"
  StoredFileWork stored_files;              // FILES.BBS facts; archiver steps go to `status`
  bool out_of_room = false;                 // a TIC waits for room: no more TICs this run
};

// A full disk stopped the work of the TIC at hand ("!" "No room left to <what> (<reason>)"):
// it waits in the inbound, and so do the TICs after it.
void StopForRoom(TossRun& run, std::string_view what);
// True when the toss must store no more TICs: a full disk, or no room in the outbound.
bool WaitingForRoom(const TossRun& run);

// Where refused TICs go: BADDIR, the home directory when it is not set (a move into ""
// would land in the current directory).
std::string BadDirectory(const TsSetup& setup);
// Where duplicates and TESSERA.DUP go: DUPEDIR, else the bad directory.
std::string DupeDirectory(const TsSetup& setup);
// home + "/" + name.
std::string HomeFile(const TsSetup& setup, std::string_view name);
// inbound + "/" + name.
std::string InboundFile(const TsSetup& setup, std::string_view name);

}  // namespace tessera::toss
