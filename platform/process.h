// process.h -- the running process: single-instance lock, environment, memory, commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera::platform {

// The file that stands for the named mutex `name` ("Tessera") on POSIX: the one named by
// the environment variable TESSERA_LOCK, else /tmp/<name>.lock.
std::string InstanceLockFile(std::string_view name);

enum class InstanceLock { kAcquired, kHeldElsewhere, kUnavailable };
// Claims the machine-wide lock that stands for the named mutex `name`: an exclusive
// flock on InstanceLockFile(name), created readable and writable for every user when
// missing, and opened read only when this user may not write it. Held until the process
// ends. kHeldElsewhere when another process holds it; kUnavailable when the file can be
// opened neither way or cannot be locked (LastErrorText() of fs.h says why).
InstanceLock AcquireInstanceLock(std::string_view name);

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
