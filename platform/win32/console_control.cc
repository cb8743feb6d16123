// console_control.cc -- Ctrl-C and Ctrl-Break through the console control handler: held
// while the break flag is off, and the console put back before they end the process.
#include "platform/win32/console_control.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {
namespace {

// How Ctrl-C ends a console program by default.
constexpr UINT kControlCExit = 0xC000013A;

volatile LONG enabled = 1;
volatile LONG held = 0;

bool IsBreak(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnControl(DWORD event) {
  if (IsBreak(event) && enabled == 0) {
    InterlockedExchange(&held, 1);
    return TRUE;
  }
  console::Restore();
  return FALSE;  // the next handler, by default the system's, ends the process
}

void InstallHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

void RestoreAtExit() { console::Restore(); }

}  // namespace

namespace win32 {

void RestoreConsoleAtEveryExit() {
  static bool arranged = false;
  if (arranged) return;
  arranged = true;
  std::atexit(RestoreAtExit);
  InstallHandler();
}

}  // namespace win32

void SetBreakEnabled(bool enable) {
  InstallHandler();
  InterlockedExchange(&enabled, enable ? 1 : 0);
  // Acted on now as it would have been when it came: the program ends.
  if (enable && InterlockedExchange(&held, 0) != 0) {
    console::Restore();
    ExitProcess(kControlCExit);
  }
}

bool BreakEnabled() { return enabled != 0; }

}  // namespace tessera::platform
