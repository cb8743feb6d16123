// process.cc -- environment, executable path and memory figures of the running process.
#include <malloc.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

// Present only when a sanitizer replaces malloc, whose mallinfo2 then reports nothing.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace tessera::platform {
namespace {

constexpr int64_t kMaxReported = 2147483647;

// MemAvailable of /proc/meminfo in bytes, or -1 when the kernel does not report it.
int64_t MemAvailable() {
  FILE* meminfo = std::fopen("/proc/meminfo", "re");
  if (meminfo == nullptr) return -1;
  char line[256];
  long long kilobytes = -1;
  while (std::fgets(line, sizeof line, meminfo) != nullptr) {
    if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1) break;
  }
  std::fclose(meminfo);
  return kilobytes < 0 ? -1 : static_cast<int64_t>(kilobytes) * 1024;
}

}  // namespace

std::string GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string ExecutablePath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

int64_t AvailableMemory() {
  int64_t bytes = MemAvailable();
  if (bytes < 0) {
    struct sysinfo info;
    if (sysinfo(&info) != 0) return 0;
    bytes = static_cast<int64_t>(info.freeram) * info.mem_unit;
  }
  return bytes > kMaxReported ? kMaxReported : bytes;
}

int64_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
  }
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks);
}

}  // namespace tessera::platform
