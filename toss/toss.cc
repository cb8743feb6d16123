// toss.cc -- the TOSS command: the TICs of the inbound stored, sent on or moved aside.
#include "toss/toss.h"

#include <optional>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/signals.h"
#include "support/file_access.h"
#include "support/log_sink.h"
#include "toss/accepted_tic.h"
#include "toss/inbound_scan.h"
#include "toss/new_fileecho.h"
#include "toss/one_tic.h"
#include "toss/statistics.h"
#include "toss/toss_reports.h"
#include "toss/toss_run.h"

namespace tessera::toss {
namespace {

// Runs the TOSS command as one fixed sequence around a TossRun, which carries the dupe base,
// counters and report lists from step to step. A leftover journal is read before the inbound scan,
// which takes its TIC name, and is finished after the dupe base is loaded but before the listed
// TICs are tossed. Lack of room ends the loop, not the run: reports, statistics and clean-up still
// follow. Ctrl-Break is off while the dupe base loads and the journal is finished.
void BreakOff() {
  platform::SetBreakEnabled(false);
  support::Log('D', "Ctrl-Break disabled.");
}

// Enables the break outright; calls are not counted, so inside a nested pair the first BreakOn
// would already end the protection.
void BreakOn() {
  platform::SetBreakEnabled(true);
  support::Log('D', "Ctrl-Break restored.");
}

void LoadDupeBase(TossRun& run) {
  BreakOff();
  support::Log('+', "Reading dupebase.");
  if (run.dupes.Load()) {
    support::Log('I', "Info only: Load " + std::to_string(run.dupes.size()) + " elements");
  } else {
    // A failed load is logged and the toss goes on; both branches reach BreakOn.
    support::Log('!', "Unable read dupebase");
  }
  BreakOn();
}

// The journal a killed run left; a journal without a whole head is of no use and dropped.
std::optional<JournalState> PendingJournal(const TsSetup& setup) {
  const std::string path = HomeFile(setup, "TOSS.JNL");
  std::optional<JournalState> pending = TossJournal::Read(path);
  // Read gives nothing both for a missing journal and for an unusable one. The existence test
  // tells them apart, so an ordinary start logs nothing.
  if (!pending && platform::FileExists(path)) {
    support::Log('!', "Incomplete toss journal dropped: " + path);
    platform::RemoveFile(path);
  }
  return pending;
}

}  // namespace

void Toss(TsSetup& setup, TossHost& host) {
  const platform::LocalTime start = platform::Now();
  support::Log('+', "Toss library started.");
  support::ConsoleLine("Starting toss of files ...");
  support::ConsoleLine("");
  TossRun run(setup, host);
  DropServedForwards(setup, run.fileechos);
  const std::optional<JournalState> pending = PendingJournal(setup);

  support::Log('I', "Calculating total size of tics and files.");
  InboundScan scan = ScanInbound(setup, pending ? pending->tic_name : "");
  run.status.counters().found = static_cast<int32_t>(scan.tics.size());
  LoadDupeBase(run);
  run.status.BeforeToss(scan.total_size, start);

  // Without room a stored file would never reach its links: the TICs wait.
  if (pending && !WaitingForRoom(run)) {
    BreakOff();
    ResumeJournal(run, *pending);
    BreakOn();
  }
  std::set<std::string> claimed;
  // Collected in full before the first toss, so that TossOneTic also gets the files named by TICs
  // later in the list.
  for (const ListedTic& listed : scan.tics) claimed.insert(listed.file);
  const int count = static_cast<int>(scan.tics.size());
  for (int i = 0; i < count; ++i) {
    // Asked again before each TIC, as room can run out along the way. The count includes the
    // current one: stopping at i = 3 of 10 reports 7.
    if (WaitingForRoom(run)) {
      support::Log('!', "The toss stops for lack of room: " + std::to_string(count - i) +
                            " tic(s) wait in the inbound for the next run");
      break;
    }
    TossOneTic(run, scan.tics[i], i + 1, count, claimed);
  }
  scan.tics.clear();
  support::Log('*', std::string(49, '*'));

  WriteNewFileechoReport(setup, run.new_fileechos);
  WriteBadTicReport(setup, run.bad_tics);
  run.dupes.Close();
  WriteStatistics(run.status.counters());
  support::EraseFile(HomeFile(setup, "HATCH.DAT"));
  support::Log('+', "Toss library stopped.");
  BreakOn();
}

}  // namespace tessera::toss
