// dir_watch.cc -- DirectoryWatches over Linux inotify.
#include "platform/posix/dir_watch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

namespace tessera::platform::posix {
namespace {

// Only on local file systems does every change reach the notices; on a network share or
// a FUSE mount, changes made by other machines or by the server side do not.
bool ReportsEveryChange(const std::string& path) {
  struct statfs fs;
  if (statfs(path.c_str(), &fs) != 0) return false;
  switch (static_cast<uint32_t>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case 0x2fc12fc1:  // ZFS
      return true;
    default:
      return false;
  }
}

constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR;

Notice NoticeOf(uint32_t mask) {
  if (mask & IN_Q_OVERFLOW) return Notice::kLost;
  if (mask & IN_CREATE) return Notice::kCreated;
  if (mask & IN_MOVED_TO) return Notice::kMovedIn;
  if (mask & (IN_DELETE | IN_MOVED_FROM)) return Notice::kRemoved;
  return Notice::kGone;  // IN_DELETE_SELF, IN_MOVE_SELF, IN_UNMOUNT, IN_IGNORED
}

}  // namespace

DirectoryWatches::~DirectoryWatches() { Close(); }

int DirectoryWatches::Watch(const std::string& path) {
  if (!enabled_ || unavailable_ || !ReportsEveryChange(path)) return -1;
  if (fd_ < 0) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
      unavailable_ = true;
      return -1;
    }
  }
  // A limit reached (ENOSPC) leaves this directory unwatched; the others keep theirs.
  return inotify_add_watch(fd_, path.c_str(), kWatched);
}

void DirectoryWatches::Unwatch(int watch) {
  if (fd_ >= 0 && watch >= 0) inotify_rm_watch(fd_, watch);
}

void DirectoryWatches::Deliver(
    const std::function<void(int watch, Notice, std::string_view name)>& handle) {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[16384];
  // A read fills the buffer as far as the queued notices fit; with room left for one
  // more of the longest, the queue was empty, and a second read would only say so.
  constexpr ssize_t kFull = sizeof buffer - (sizeof(inotify_event) + NAME_MAX + 1);
  for (;;) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: nothing has arrived
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
      handle(event->wd, NoticeOf(event->mask), name);
    }
    if (got <= kFull) return;
  }
}

void DirectoryWatches::Enable(bool on) {
  enabled_ = on;
  if (!on) Close();
}

void DirectoryWatches::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace tessera::platform::posix
