// last_error.cc -- LastError() and LastErrorText() of the file layer.
#include "platform/win32/last_error.h"

#include "platform/fs.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {
namespace {
// Keeps one error code for the whole process, set by Fail and read by LastError and its
// companions. Success does not reset it, so it tells something only right after a failure or once
// ClearLastError was called.
uint32_t last_error = 0;
}  // namespace

namespace win32 {

// Call it before any other Win32 call, which could replace GetLastError().
bool Fail() { return Fail(GetLastError()); }

bool Fail(uint32_t error) {
  last_error = error;
  return false;
}

std::string ErrorText(uint32_t error) {
  char buffer[512];
  // No arguments are passed for placeholders in the text, so inserts must be ignored.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, buffer, sizeof buffer, nullptr);
  while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r' || buffer[n - 1] == ' ')) --n;
  if (n == 0) return "error " + std::to_string(error);
  return std::string(buffer, n);
}

}  // namespace win32

int LastError() { return static_cast<int>(last_error); }
std::string LastErrorText() {
  return last_error == 0 ? std::string() : win32::ErrorText(last_error);
}
bool LastErrorIsFullDisk() {
  return last_error == ERROR_DISK_FULL || last_error == ERROR_HANDLE_DISK_FULL;
}
void ClearLastError() { last_error = 0; }

}  // namespace tessera::platform
