// fatal_errors.cc -- fatal signals turned into run-time error codes for the report.
#include <signal.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/signals.h"

namespace tessera::platform {
namespace {

struct FatalSignal {
  int number;
  int code;
};

constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, 216}, {SIGBUS, 216}, {SIGILL, 216}, {SIGFPE, 200}, {SIGABRT, 204},
};

FatalErrorHandler registered = nullptr;
volatile sig_atomic_t reporting = 0;

// A stack overflow leaves no room for the handler on the normal stack.
alignas(16) char alternate_stack[65536];

void OnFatalSignal(int signal_number) {
  int code = 216;
  for (const FatalSignal& fatal : kFatalSignals) {
    if (fatal.number == signal_number) code = fatal.code;
  }
  // A fault inside the report ends the process at once.
  if (reporting == 0) {
    reporting = 1;
    if (registered != nullptr) registered(code);
    console::Restore();
  }
  _exit(code);
}

}  // namespace

void InstallFatalErrorHandler(FatalErrorHandler handler) {
  registered = handler;
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK | SA_NODEFER;
  for (const FatalSignal& fatal : kFatalSignals) sigaction(fatal.number, &action, nullptr);
}

}  // namespace tessera::platform
