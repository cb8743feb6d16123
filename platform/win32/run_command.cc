// run_command.cc -- running commands through COMSPEC and finding programs on the PATH.
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/timed_command.h"
#include "platform/win32/interpreter.h"

namespace tessera::platform {
namespace {

bool IsProgramFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH + 1];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return n == 0 || n >= sizeof full ? path : std::string(full, n);
}

}  // namespace

std::string ShellQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

int RunCommand(std::string_view command) {
  PROCESS_INFORMATION started{};
  if (!win32::StartProcess(win32::InterpreterLine(command), 0, &started)) return -1;
  CloseHandle(started.hThread);
  WaitForSingleObject(started.hProcess, INFINITE);
  const int code = win32::ExitCodeOf(started.hProcess);
  CloseHandle(started.hProcess);
  return code;
}

// As the system runs a program: a name without a dot gets ".EXE".
std::string FindProgram(std::string_view program) {
  if (program.empty()) return std::string();
  std::string name = Resolve(program);
  const size_t base = name.find_last_of("\\:");
  if (name.find('.', base == std::string::npos ? 0 : base + 1) == std::string::npos) name += ".EXE";
  if (base != std::string::npos) return IsProgramFile(name) ? FullPath(name) : std::string();
  if (IsProgramFile(name)) return FullPath(name);
  const std::string path = GetEnvironment("PATH");
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + (dir.back() == '\\' ? "" : "\\") + name;
      if (IsProgramFile(candidate)) return FullPath(candidate);
    }
    start = end + 1;
  }
  return std::string();
}

}  // namespace tessera::platform
