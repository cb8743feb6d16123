// resources.cc -- memory and disk-space measurement, and the heap status lines.
#include "shell/resources.h"

#include "platform/fs.h"
#include "platform/process.h"
#include "support/paths.h"

namespace tessera::shell {
namespace {
// Free bytes of the file system holding `directory`. A directory that does not exist (yet)
// lies on the file system of its nearest existing parent; an empty or unanswerable one
// counts as the current directory's, as a path without an existing drive counts as the
// current drive's. Never the -1 of a failed query, which would read as a full disk.
int64_t FreeBytes(const char* directory) {
  std::string path = directory != nullptr ? directory : "";
  while (!path.empty()) {
    const int64_t free = support::FreeSpace(path);
    if (free >= 0) return free;
    const std::string parent = support::DirectoryOf(path);
    if (parent == path) break;
    path = parent;
  }
  return support::FreeSpace(platform::CurrentDirectory());
}
}  // namespace

int64_t FreeMemory() { return platform::AvailableMemory(); }

int64_t FreeKilobytes(const char* directory) { return FreeBytes(directory) / 1024; }

double FreeKilobytesExact(const char* directory) {
  return static_cast<double>(FreeBytes(directory)) / 1024.0;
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
