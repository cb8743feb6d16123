// announce_host.cc -- the announcer's calls routed to the message base and the console.
#include "shell/announce_host.h"

#include "shell/break_flag.h"
#include "shell/spinner.h"
#include "shell/status_mark.h"

namespace tessera::shell {

int32_t ShellAnnounceHost::PostMessage(TsMessage* message) { return base_.post_message(message); }

void ShellAnnounceHost::DisposeMessage(TsMessage* message) { base_.dispose_message(message); }

void ShellAnnounceHost::DisableBreak() { shell::DisableBreak(); }

void ShellAnnounceHost::RestoreBreak() { shell::RestoreBreak(); }

void ShellAnnounceHost::StatusMark(std::string_view word, announce::Outcome outcome) {
  shell::StatusMark(word,
                    outcome == announce::Outcome::kSuccess ? Outcome::kSuccess : Outcome::kFailure);
}

announce::AnnounceHost::ProgressFunction ShellAnnounceHost::Progress() const {
  return AdvanceSpinner;
}

}  // namespace tessera::shell
