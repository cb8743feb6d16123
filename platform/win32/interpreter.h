// interpreter.h -- commands started through the command interpreter named by COMSPEC.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/win32_api.h"

namespace tessera::platform::win32 {

// COMSPEC + " /C " + command + " >NUL", as the archivers are run.
std::string InterpreterLine(std::string_view command);

// Starts `line` (suspended when `flags` says so) with standard input from NUL and the
// standard error of this process. False when it cannot be started.
bool StartProcess(std::string line, DWORD flags, PROCESS_INFORMATION* started);

// The exit code of an ended process; -1 when it cannot be read.
int ExitCodeOf(HANDLE process);

}  // namespace tessera::platform::win32
