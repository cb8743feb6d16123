// interpreter.cc -- starting commands through COMSPEC.
#include "platform/win32/interpreter.h"

#include "platform/process.h"

namespace tessera::platform::win32 {

// Builds a command line for the interpreter, starts it with chosen standard handles and reads its
// exit code afterwards. The caller owns the process and thread handles that StartProcess puts in
// `started`, and must wait for the end before ExitCodeOf means anything.
std::string InterpreterLine(std::string_view command) {
  std::string interpreter = GetEnvironment("COMSPEC");
  if (interpreter.empty()) interpreter = "cmd.exe";
  return interpreter + " /C " + std::string(command) + " >NUL";
}

bool StartProcess(std::string line, DWORD flags, PROCESS_INFORMATION* started) {
  // The TRUE makes the NUL handle inheritable; without it the child could not use it as standard
  // input.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE null_input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  // CreateProcess may write into the command line, so `line` is a copy of our own.
  const BOOL created = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                      nullptr, &startup, started);
  if (null_input != INVALID_HANDLE_VALUE) CloseHandle(null_input);
  return created != 0;
}

int ExitCodeOf(HANDLE process) {
  DWORD code = 0;
  return GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
}

}  // namespace tessera::platform::win32
