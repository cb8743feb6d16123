// timed_command.cc -- a command in a job object of its own, ended after a time limit.
#include "platform/timed_command.h"

#include "platform/win32/interpreter.h"

namespace tessera::platform {
namespace {

// How long a command asked to stop may take before it is ended.
constexpr DWORD kGraceMs = 2000;
// The exit code of a command that had to be ended.
constexpr UINT kEndedCode = 1;

DWORD LimitOf(int64_t limit_ms) {
  if (limit_ms <= 0) return 0;
  return limit_ms >= static_cast<int64_t>(INFINITE) ? INFINITE - 1 : static_cast<DWORD>(limit_ms);
}

// A job that ends every process in it when its last handle closes, so that nothing the
// interpreter started outlives a stopped command.
HANDLE NewJob() {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

}  // namespace

TimedCommandResult RunTimedCommand(std::string_view command, int64_t limit_ms) {
  TimedCommandResult result;
  PROCESS_INFORMATION started{};
  if (!win32::StartProcess(win32::InterpreterLine(command),
                           CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP, &started)) {
    return result;
  }
  result.started = true;
  HANDLE job = NewJob();
  const bool in_job = job != nullptr && AssignProcessToJobObject(job, started.hProcess);
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  if (WaitForSingleObject(started.hProcess, LimitOf(limit_ms)) == WAIT_TIMEOUT) {
    result.timed_out = true;
    // Asked first, as Ctrl-Break in its own console group; then ended with all it started.
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, started.dwProcessId);
    if (WaitForSingleObject(started.hProcess, kGraceMs) == WAIT_TIMEOUT) {
      if (in_job) {
        TerminateJobObject(job, kEndedCode);
      } else {
        TerminateProcess(started.hProcess, kEndedCode);
      }
      WaitForSingleObject(started.hProcess, kGraceMs);
    }
  }
  result.exit_status = win32::ExitCodeOf(started.hProcess);
  CloseHandle(started.hProcess);
  if (job != nullptr) CloseHandle(job);
  return result;
}

}  // namespace tessera::platform
