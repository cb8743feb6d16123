// console_restore.h -- the console put back at every way out of the process.
#pragma once

namespace tessera::platform::posix {

// Once per process: console::Restore() at exit() and before a break signal (SIGINT,
// SIGTERM, SIGHUP) that finds its default disposition ends the process. Signals the
// process ignores stay ignored.
void RestoreConsoleAtEveryExit();

// Standard input back in the mode a key read in progress replaced (echo, whole lines);
// nothing when no key read is in progress. Safe inside a signal handler.
void RestoreTerminalInput();

}  // namespace tessera::platform::posix
