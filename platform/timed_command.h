// timed_command.h -- running an external command that must end within a time limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::platform {

struct TimedCommandResult {
  bool started = false;    // false when the command interpreter could not be started
  bool timed_out = false;  // the limit passed and the command was stopped
  int exit_status = -1;    // as the shell reports it (128 + signal number after a signal)
};

// Runs `command` through the command interpreter (/bin/sh -c on POSIX) in a process group
// of its own, with standard input from and standard output to the null device (standard
// error is inherited), and waits at most `limit_ms` milliseconds for it. A command still
// running then is asked to stop (SIGTERM to its whole group), and killed (SIGKILL) when it
// has not ended a short grace time later; the result is then timed_out with the status of
// that end. The child starts with default signal handling and no blocked signals.
TimedCommandResult RunTimedCommand(std::string_view command, int64_t limit_ms);

// `text` as one word of the command interpreter that stands for exactly these bytes. /bin/sh:
// in single quotes, each single quote written as '\''. COMSPEC: in double quotes (a Windows
// file name holds none).
std::string ShellQuoted(std::string_view text);

}  // namespace tessera::platform
