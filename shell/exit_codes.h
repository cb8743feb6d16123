// exit_codes.h -- the exit codes of tessera (a run-time error ends with its own code).
#pragma once

namespace tessera::shell {

inline constexpr int kExitDone = 0;
inline constexpr int kExitOtherInstance = 254;  // also: no language file
inline constexpr int kExitLowMemory = 253;
inline constexpr int kExitNoCore = 252;
inline constexpr int kExitLowWorkSpace = 251;
// 250 is raised by CORE.DLL itself when the configuration has no main address.
// A stop that leaves the work undone: CORE.DLL of a wrong version or without its entry
// points, an unknown mailer mode, an outbound plug-in without its queue function,
// missing message-base functions.
inline constexpr int kExitIncomplete = 249;

}  // namespace tessera::shell
