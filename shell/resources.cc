// resources.cc -- memory and disk-space measurement, and the heap status lines.
#include "shell/resources.h"

#include "platform/fs.h"
#include "platform/process.h"
#include "support/paths.h"

namespace tessera::shell {
namespace {
std::string DirectoryOrCurrent(const char* directory) {
  return directory != nullptr && *directory != '\0' ? std::string(directory)
                                                    : platform::CurrentDirectory();
}
}  // namespace

int64_t FreeMemory() { return platform::AvailableMemory(); }

int64_t FreeKilobytes(const char* directory) {
  return support::FreeSpace(DirectoryOrCurrent(directory)) / 1024;
}

double FreeKilobytesExact(const char* directory) {
  return static_cast<double>(support::FreeSpace(DirectoryOrCurrent(directory))) / 1024.0;
}

std::vector<std::string> HeapStatusLines(int64_t in_use, int64_t free_memory) {
  const int64_t used_percent = in_use * 100 / (free_memory > 0 ? free_memory : 1);
  const std::string free_percent = std::to_string(100 - used_percent);
  std::vector<std::string> lines = {"Heap Status:", "100% system free",
                                    free_percent + "% program free", free_percent + "% total free"};
  if (used_percent == 0) lines.push_back("All Done ... and all free!");
  return lines;
}

}  // namespace tessera::shell
