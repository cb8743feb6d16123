// resources.h -- the memory and free-space limits of a run, and the DEBUG heap status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessera::shell {

inline constexpr int64_t kMinimumMemory = 1024768;

// Free memory as the start-up counts it.
int64_t FreeMemory();

// Free kilobytes (remainder dropped) of the file system holding `directory` (of its nearest
// existing parent when it does not exist); the current directory's when `directory` is
// empty or cannot be asked.
int64_t FreeKilobytes(const char* directory);
// The same as a real number, for the fileecho check.
double FreeKilobytesExact(const char* directory);

// A limit is reached when the free amount is at most the configured minimum.
inline bool SpaceTooSmall(int64_t free_kilobytes, int32_t minimum) {
  return free_kilobytes <= minimum;
}
inline bool SpaceTooSmall(double free_kilobytes, int32_t minimum) {
  return !(free_kilobytes > minimum);
}

// The lines of the DEBUG heap status for `in_use` heap bytes and `free_memory` bytes.
std::vector<std::string> HeapStatusLines(int64_t in_use, int64_t free_memory);

}  // namespace tessera::shell
