// file_lock.cc -- File::Lock: fcntl byte-range locks, polled until they are granted.
#include <fcntl.h>
#include <time.h>

#include <cerrno>

#include "platform/fs.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

// Locks of the open file description (Linux), so that closing another descriptor of the
// same file does not drop them and two Files of one process exclude each other; elsewhere
// the classic per-process locks.
#ifdef F_OFD_SETLK
constexpr int kTryLock = F_OFD_SETLK;
#else
constexpr int kTryLock = F_SETLK;
#endif

constexpr int kPollMs = 20;

}  // namespace

bool File::Lock(LockKind kind, int64_t offset, int64_t length, int wait_ms) {
  if (handle_ < 0) return posix::Fail(EBADF);
  struct flock lock = {};
  lock.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  for (int waited = 0;;) {
    if (fcntl(handle_, kTryLock, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EACCES && errno != EAGAIN) return posix::Fail();
    if (waited >= wait_ms) return posix::Fail(EAGAIN);
    struct timespec pause = {0, kPollMs * 1000000L};
    nanosleep(&pause, nullptr);
    waited += kPollMs;
  }
}

}  // namespace tessera::platform
