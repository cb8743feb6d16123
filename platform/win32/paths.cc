// paths.cc -- separators and the current directory on Win32. The file systems ignore
// letter case themselves, so a path resolves to itself with "\" separators.
#include "platform/fs.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {

char Separator() { return '\\'; }

std::string NativeSeparators(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '/') c = '\\';
  }
  return native;
}

std::string Resolve(std::string_view path) { return NativeSeparators(path); }

std::string CurrentDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  return n == 0 || n >= sizeof buffer ? std::string() : std::string(buffer, n);
}

char DriveLetter(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  const char letter = path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 32) : path[0];
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

std::string CurrentDrive() {
  const std::string current = CurrentDirectory();
  return DriveLetter(current) != 0 ? current.substr(0, 2) : std::string();
}

}  // namespace tessera::platform
