// console_restore.cc -- the console put back at exit() and at a break signal.
#include "platform/posix/console_restore.h"

#include <csignal>
#include <cstdlib>

#include "platform/console.h"

namespace tessera::platform::posix {
namespace {

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RestoreAtExit() { console::Restore(); }

// Restores, then lets the signal end the process as it would have: the default action
// runs once the handler returns, since the signal stays blocked until then.
void RestoreAndEnd(int signal_number) {
  console::Restore();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

}  // namespace

void RestoreConsoleAtEveryExit() {
  static bool arranged = false;
  if (arranged) return;
  arranged = true;
  std::atexit(RestoreAtExit);
  struct sigaction action {};
  action.sa_handler = RestoreAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kBreakSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      sigaction(signal_number, &action, nullptr);
    }
  }
}

}  // namespace tessera::platform::posix
