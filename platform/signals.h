// signals.h -- the break flag and fatal-error interception.
#pragma once

namespace tessera::platform {

// Break flag: while off, Ctrl-C / SIGINT, SIGTERM and SIGHUP are held and acted on
// (the program ends as by default) when the flag goes back on. While on, these signals
// have the disposition the program had before (by default: the program ends). On at start.
void SetBreakEnabled(bool enabled);
bool BreakEnabled();

// Called once for a fatal fault with the run-time error code standing for it
// (216 memory fault, bus error, illegal instruction, stack overflow; 200 division;
// 204 abort). The handler reports and returns; the console is restored
// (console::Restore) and the process then ends with that code.
// A fault inside the handler ends the process at once with the same code.
using FatalErrorHandler = void (*)(int code);
void InstallFatalErrorHandler(FatalErrorHandler handler);

}  // namespace tessera::platform
