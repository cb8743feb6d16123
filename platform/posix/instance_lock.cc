// instance_lock.cc -- the named mutex as an flock on a lock file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/last_error.h"
#include "platform/process.h"

namespace tessera::platform {
namespace {

// The lock file opened for writing (created when missing), else for reading: flock needs
// no write access, and a file another user created may be read-only to us. The reason
// kept for a failure is the first one (for example: the folder does not let us create it).
int OpenLockFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) {
    // The umask would keep other users from opening a lock file we create.
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid()) fchmod(fd, 0666);
    return fd;
  }
  const int write_error = errno;
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) posix::Fail(write_error);
  return fd;
}

}  // namespace

std::string InstanceLockFile(std::string_view name) {
  std::string path = GetEnvironment("TESSERA_LOCK");
  return path.empty() ? "/tmp/" + std::string(name) + ".lock" : path;
}

InstanceLock AcquireInstanceLock(std::string_view name) {
  const int fd = OpenLockFile(InstanceLockFile(name));
  if (fd < 0) return InstanceLock::kUnavailable;
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const bool held = errno == EWOULDBLOCK;
    if (!held) posix::Fail();
    close(fd);
    return held ? InstanceLock::kHeldElsewhere : InstanceLock::kUnavailable;
  }
  // The descriptor stays open for the life of the process: the kernel drops the lock
  // when the process ends, however it ends.
  return InstanceLock::kAcquired;
}

}  // namespace tessera::platform
