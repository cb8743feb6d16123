// process.cc -- environment, executable path and memory figures of the running process.
#include "platform/process.h"

#include <malloc.h>

#include "platform/win32/win32_api.h"

namespace tessera::platform {
namespace {
constexpr int64_t kMaxReported = 2147483647;
}  // namespace

std::string GetEnvironment(const char* name) {
  char small[512];
  DWORD n = GetEnvironmentVariableA(name, small, sizeof small);
  if (n == 0) return std::string();
  if (n < sizeof small) return std::string(small, n);
  std::string value(n, '\0');
  n = GetEnvironmentVariableA(name, value.data(), n);
  value.resize(n);
  return value;
}

std::string ExecutablePath() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return n == 0 || n >= sizeof buffer ? std::string() : std::string(buffer, n);
}

int64_t AvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  const uint64_t bytes = status.ullAvailPhys;
  return bytes > static_cast<uint64_t>(kMaxReported) ? kMaxReported : static_cast<int64_t>(bytes);
}

int64_t HeapInUse() {
  _HEAPINFO entry{};
  int64_t used = 0;
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += static_cast<int64_t>(entry._size);
  }
  return used;
}

}  // namespace tessera::platform
