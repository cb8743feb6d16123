// process.h -- the running process: single-instance lock, environment, memory, commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::platform {

// Claims the machine-wide lock that stands for the named mutex `name` ("Tessera").
// On POSIX: an exclusive flock on /tmp/<name>.lock, or on the file named by the
// environment variable TESSERA_LOCK (created readable and writable for every user).
// Held until the process ends. False when another process holds it, and when the lock
// file cannot be opened or created.
bool AcquireInstanceLock(std::string_view name);

// Value of environment variable `name`, empty when unset.
std::string GetEnvironment(const char* name);

// Full path of the running executable.
std::string ExecutablePath();

// Free memory in bytes as the start-up check counts it (available physical memory),
// capped at 2147483647.
int64_t AvailableMemory();

// Bytes the program's heap still holds (for the DEBUG heap status).
int64_t HeapInUse();

// Runs `command` through the command interpreter (/bin/sh -c on POSIX) with its
// standard output discarded, and waits for it. Returns its exit status (128 + the signal
// number when a signal ended it, as the shell reports it), -1 if it could not be started.
int RunCommand(std::string_view command);

// Looks `program` up as the system would run it: the current directory, then the
// directories of PATH; only executable regular files count. A name with a directory part
// is checked as that path only. Returns the resolved path (absolute when found in the
// current directory or an absolute PATH entry); empty when not found.
std::string FindProgram(std::string_view program);

}  // namespace tessera::platform
