// instance_lock.cc -- the named mutex as an flock on a lock file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/process.h"

namespace tessera::platform {

bool AcquireInstanceLock(std::string_view name) {
  std::string path = GetEnvironment("TESSERA_LOCK");
  if (path.empty()) path = "/tmp/" + std::string(name) + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The umask would keep other users from opening a lock file we create.
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_uid == geteuid()) fchmod(fd, 0666);
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    close(fd);
    return false;
  }
  // The descriptor stays open for the life of the process: the kernel drops the lock
  // when the process ends, however it ends.
  return true;
}

}  // namespace tessera::platform
