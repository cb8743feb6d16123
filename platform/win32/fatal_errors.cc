// fatal_errors.cc -- unhandled exceptions and abort() turned into run-time error codes.
#include <csignal>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {
namespace {

struct FatalException {
  DWORD code;
  int error;
};

constexpr FatalException kFatalExceptions[] = {
    {EXCEPTION_INT_DIVIDE_BY_ZERO, 200},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, 200},
};

FatalErrorHandler registered = nullptr;
volatile LONG reporting = 0;

// A fault inside the report ends the process at once.
[[noreturn]] void ReportAndEnd(int code) {
  if (InterlockedExchange(&reporting, 1) == 0) {
    if (registered != nullptr) registered(code);
    console::Restore();
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  ExitProcess(static_cast<UINT>(code));
}

LONG WINAPI OnException(EXCEPTION_POINTERS* exception) {
  int error = 216;  // access violation, illegal instruction, stack overflow and the rest
  for (const FatalException& fatal : kFatalExceptions) {
    if (fatal.code == exception->ExceptionRecord->ExceptionCode) error = fatal.error;
  }
  ReportAndEnd(error);
}

void OnAbort(int) { ReportAndEnd(204); }

}  // namespace

void InstallFatalErrorHandler(FatalErrorHandler handler) {
  registered = handler;
  SetUnhandledExceptionFilter(OnException);
  std::signal(SIGABRT, OnAbort);
}

}  // namespace tessera::platform
