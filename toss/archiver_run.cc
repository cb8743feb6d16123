// archiver_run.cc -- running one archiver command of COMPRESS.CFG and waiting for it.
#include "toss/archiver_run.h"

#include <string>

#include "platform/fs.h"
#include "platform/signals.h"
#include "platform/timed_command.h"
#include "support/log_sink.h"
#include "support/paths.h"
#include "toss/archiver_command.h"
#include "toss/tic_record.h"

namespace tessera::toss {

// Turns a command template and its paths into one shell command, runs it under a time limit and
// reduces the outcome to a single status. The archive and work directory are resolved to real
// paths first, since the shell does not look names up in another letter case. The Started and
// Ended calls enclose only the run itself.
int RunArchiver(const TsSetup& setup, std::string_view parameter, std::string_view command_template,
                std::string_view directory, std::string_view file_name,
                const ArchiverRunOptions& options) {
  ArchiverPaths paths;
  paths.archive = platform::Resolve(support::JoinPath(directory, file_name));
  paths.parameter = parameter;
  paths.work = platform::Resolve(TextOf(setup.work_dir));
  const std::string command = ExpandArchiverCommand(command_template, paths);
  support::Log('D', "Call: " + command);
  if (options.steps != nullptr) options.steps->Started();
  const platform::TimedCommandResult result = platform::RunTimedCommand(command, options.limit_ms);
  if (options.steps != nullptr) options.steps->Ended();
  if (result.timed_out) {
    // The limit is logged in whole seconds: the default of 600000 ms gives 600.
    support::Log('!', "Archiver did not end within " + std::to_string(options.limit_ms / 1000) +
                          " s and was stopped: " + command);
  }
  platform::SetBreakEnabled(true);
  // The exit status has a meaning only when the command was started; -1 keeps a failed start from
  // looking like success.
  const int status = result.started ? result.exit_status : -1;
  support::Log('D', "Return, errorlevel: " + std::to_string(status));
  return status;
}

}  // namespace tessera::toss
