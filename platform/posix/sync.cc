// sync.cc -- flushing whole file systems, once per device.
#include "platform/sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/fs.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

// An open descriptor of `path`, else of its nearest existing parent; -1 when none opens.
int OpenNearest(std::string real) {
  for (;;) {
    int fd = open(real.empty() ? "." : real.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT || real.empty() || real == "/") return fd;
    size_t slash = real.find_last_of('/');
    real = slash == std::string::npos ? "" : slash == 0 ? "/" : real.substr(0, slash);
  }
}

int FlushFileSystemOf(int fd) {
#if defined(__linux__)
  return syncfs(fd);
#else
  (void)fd;
  sync();
  return 0;
#endif
}

}  // namespace

bool SyncFileSystems(const std::vector<std::string>& paths) {
  std::set<dev_t> flushed;
  bool all = true;
  for (const std::string& path : paths) {
    int fd = OpenNearest(Resolve(NativeSeparators(path)));
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
      all = posix::Fail();
    } else if (flushed.insert(st.st_dev).second && FlushFileSystemOf(fd) != 0) {
      all = posix::Fail();
    }
    if (fd >= 0) close(fd);
  }
  return all;
}

bool SyncFileSystem(std::string_view path) { return SyncFileSystems({std::string(path)}); }

}  // namespace tessera::platform
