// toss_run.cc -- the state of one toss run that every step shares.
#include "toss/toss_run.h"

#include "platform/fs.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "toss/tic_record.h"

namespace tessera::toss {
namespace {

// The base's directory is set here because DupeDirectory falls back through several settings.
DupeSettings SettingsOf(const TsSetup& setup) {
  DupeSettings settings = DupeSettingsOf(setup);
  settings.directory = DupeDirectory(setup);
  // The toss syncs once per TIC, before the TIC leaves the inbound.
  settings.sync = DupeSync::kByCaller;
  return settings;
}

}  // namespace

TossRun::TossRun(TsSetup& run_setup, TossHost& run_host)
    : setup(run_setup),
      host(run_host),
      status(run_host),
      dupes(SettingsOf(run_setup)),
      copy{run_setup.sure_swap != 0, run_setup.rename != 0},
      journal(HomeFile(run_setup, "TOSS.JNL")) {
  // The stored address stays good because TossStatus cannot be copied, so a TossRun cannot be
  // copied away from it either.
  stored_files.archiver.steps = &status;
}

std::string BadDirectory(const TsSetup& setup) {
  return std::string(TextOf(setup.bad_dir).empty() ? TextOf(setup.home) : TextOf(setup.bad_dir));
}

std::string DupeDirectory(const TsSetup& setup) {
  // With DUPEDIR and BADDIR both empty and home "/node", duplicates go to "/node".
  return TextOf(setup.dupe_dir).empty() ? BadDirectory(setup) : std::string(setup.dupe_dir);
}

std::string HomeFile(const TsSetup& setup, std::string_view name) {
  return support::JoinPath(TextOf(setup.home), name);
}

std::string InboundFile(const TsSetup& setup, std::string_view name) {
  return support::JoinPath(TextOf(setup.inbound), name);
}

void StopForRoom(TossRun& run, std::string_view what) {
  // The reason is the platform's last error, so call this before another system call can replace
  // it.
  support::Log('!',
               "No room left to " + std::string(what) + " (" + platform::LastErrorText() + ")");
  run.out_of_room = true;
}

// The flag stays set once raised, while the host is asked afresh on each call as long as the flag
// is clear.
bool WaitingForRoom(const TossRun& run) { return run.out_of_room || run.host.OutboundFull(); }

}  // namespace tessera::toss
