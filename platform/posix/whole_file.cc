// whole_file.cc -- replacing a whole file so that a crash cannot half-write it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a directory; the rename itself has been done then.
  fsync(fd);
  close(fd);
}

bool WriteAndSync(int fd, std::string_view contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return posix::Fail(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  return fsync(fd) == 0 || posix::Fail();
}

}  // namespace

bool WriteFileAtomically(std::string_view path, std::string_view contents) {
  return WriteFileAtomically(path, contents, path);
}

bool WriteFileAtomically(std::string_view path, std::string_view contents,
                         std::string_view permissions_of) {
  posix::OneCall call;
  std::string real = Resolve(path);
  size_t slash = real.rfind('/');
  std::string dir = slash == std::string::npos ? "" : real.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
  // Hidden, and unique per process, so that a leftover never shows up in a search.
  std::string temp = dir + "." + name + "." + std::to_string(getpid()) + ".tmp";
  posix::EntryChange change(real);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return posix::Fail();
  struct stat old;
  if (stat(Resolve(permissions_of).c_str(), &old) == 0 || stat(real.c_str(), &old) == 0)
    fchmod(fd, old.st_mode & 07777);
  bool written = WriteAndSync(fd, contents);
  if (close(fd) != 0 && written) written = posix::Fail();
  if (!written || rename(temp.c_str(), real.c_str()) != 0) {
    if (written) posix::Fail();
    unlink(temp.c_str());
    return false;
  }
  change.Added();
  SyncDirectory(dir);
  return true;
}

}  // namespace tessera::platform
