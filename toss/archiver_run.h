// archiver_run.h -- running one archiver command of COMPRESS.CFG and waiting for it.
#pragma once

#include <cstdint>
#include <string_view>

#include "tessera/plugin.h"

namespace tessera::toss {

// How long an archiver may run before it is stopped.
inline constexpr int64_t kArchiverTimeLimitMs = 10 * 60 * 1000;

// Told when each archiver step (a detection, one archiver run) starts and when it ends, for
// the times the toss status record shows.
class ArchiverSteps {
 public:
  virtual ~ArchiverSteps() = default;
  virtual void Started() {}
  virtual void Ended() {}
};

struct ArchiverRunOptions {
  int64_t limit_ms = kArchiverTimeLimitMs;
  ArchiverSteps* steps = nullptr;  // none: nobody is told
};

// Runs `command_template` expanded (ExpandArchiverCommand) with the real path of
// directory + separator + `file_name` as the archive, `parameter` as given (callers pass
// real paths for files) and the real work directory (setup field 8). Logs "Call: " + the
// command (mark "D"), runs it through /bin/sh in its own process group and waits for it; a
// command still running after `options.limit_ms` is stopped and logged "Archiver did not end within
// N s and was stopped: " + command (mark "!"). Switches the break flag on again, logs "Return,
// errorlevel: " + status (mark "D") and returns the status: the command's exit status
// (0 when the archiver succeeded), -1 when the command interpreter could not be started.
// The run is one archiver step of `options.steps`.
int RunArchiver(const TsSetup& setup, std::string_view parameter, std::string_view command_template,
                std::string_view directory, std::string_view file_name,
                const ArchiverRunOptions& options = {});

}  // namespace tessera::toss
