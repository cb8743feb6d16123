// console_control.h -- the console put back at every way out of the process.
#pragma once

namespace tessera::platform::win32 {

// Once per process: console::Restore() at exit() and before Ctrl-C, Ctrl-Break or the
// closing of the console ends the process.
void RestoreConsoleAtEveryExit();

}  // namespace tessera::platform::win32
