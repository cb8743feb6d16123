// hatch_main.cc -- the hatch program: the start-up it shares with tessera, then the hatch.
#include "hatch/hatch_host.h"
#include "hatch/hatch_run.h"
#include "platform/process.h"
#include "shell/break_flag.h"
#include "shell/program_run.h"
#include "shell/setup.h"
#include "shell/status_mark.h"
#include "support/paths.h"

namespace tessera::hatch {
namespace {

// Ties the hatch to the start-up it shares. main hands this profile and Hatch to RunProgram; Hatch
// gives RunHatch the setup, the arguments and a host that forwards to the shell functions, and
// passes its exit code and orderly flag back as a WorkEnd.
constexpr shell::ProgramProfile kHatch{
    .banner = "Simple hatch utility for Tessera/W32 v1.00 alpha 14",
    .log_program = "Simple hatch utility",
    .log_file = "HATCH.LOG",
    .plugin_folder = "HATCH",
    .binds_mailer = false};

class ShellHatchHost : public HatchHost {
 public:
  void DisableBreak() override { shell::DisableBreak(); }
  void RestoreBreak() override { shell::RestoreBreak(); }
  void StatusMark(std::string_view word, Outcome outcome) override {
    // HatchHost and the shell each have their own Outcome type, so the value is mapped by hand.
    shell::StatusMark(
        word, outcome == Outcome::kSuccess ? shell::Outcome::kSuccess : shell::Outcome::kFailure);
  }
};

shell::WorkEnd Hatch(shell::ProgramRun& run) {
  ShellHatchHost host;
  // The usage line shows the name of the running executable, so a renamed program still prints its
  // own name.
  const HatchEnd end = RunHatch(shell::TheSetup(), run.arguments(),
                                support::FileNameOf(platform::ExecutablePath()), host);
  return {end.exit_code, end.orderly};
}

}  // namespace
}  // namespace tessera::hatch

int main(int argc, char** argv) {
  return tessera::shell::RunProgram(tessera::hatch::kHatch, argc, argv, tessera::hatch::Hatch);
}
