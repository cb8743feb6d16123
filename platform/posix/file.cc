// file.cc -- File: an open file descriptor with Windows-style path resolution.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

// Carries out file operations on the descriptor in handle_, which is negative while the File is
// closed. Open turns the path into a real one through CheckedPath and tells the directory cache of
// a created entry through EntryChange. Reading, writing, seeking and the like need an open file
// and otherwise fail with EBADF; failures pass through posix::Fail, which keeps the reason for
// LastError().
int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead: return O_RDONLY;
    case OpenMode::kReadWrite: return O_RDWR;
    case OpenMode::kCreate: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kAppend: return O_RDWR | O_CREAT | O_APPEND;
    case OpenMode::kCreateNew: return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

int OpenOnce(const std::string& real, int flags) {
  int fd;
  do {
    fd = open(real.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// For the calls that answer a number: -1, with the reason kept.
int64_t Failed(int error) {
  posix::Fail(error);
  return -1;
}

}  // namespace

// The earlier file is closed first, so a failed Open leaves the File closed, not on its old file.
bool File::Open(std::string_view path, OpenMode mode) {
  Close();
  posix::CheckedPath real(NativeSeparators(path));
  int flags = OpenFlags(mode) | O_CLOEXEC;
  int fd = -1;
  if (flags & O_CREAT) {
    // A file there in the spelling the cache knows is opened as it is; only creating one
    // needs the path checked against what others changed.
    if (real.unconfirmed() && !(flags & O_EXCL)) {
      // Without O_CREAT, an outdated spelling gives ENOENT instead of a second file that differs
      // only in case. O_TRUNC stays in the flags, so kCreate empties an existing file here too.
      fd = OpenOnce(real.real(), flags & ~O_CREAT);
      if (fd < 0 && errno != ENOENT) return posix::Fail();
    }
    if (fd < 0) {
      if (real.unconfirmed()) real.Renew();
      posix::EntryChange change(real.real());
      fd = OpenOnce(real.real(), flags);
      // Success does not tell whether the file was new or already there; Added() is called either
      // way.
      if (fd >= 0) change.Added();
    }
  } else {
    fd = OpenOnce(real.real(), flags);
    // ENOENT may only mean that the spelling was out of date, so a true Retry() earns one more
    // open.
    if (fd < 0 && errno == ENOENT && real.Retry()) fd = OpenOnce(real.real(), flags);
  }
  if (fd < 0) return posix::Fail();
  handle_ = fd;
  return true;
}

// Loops until the request is filled, so a short count means the end of the file: at position 7 of
// 10 bytes, asking for 16 returns 3, and the next call 0.
int64_t File::Read(void* buffer, int64_t size) {
  if (handle_ < 0) return Failed(EBADF);
  char* at = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    ssize_t n = read(handle_, at + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) break;
    done += n;
  }
  return done;
}

// pread takes its own offset, advanced by what is done so far, and leaves the position used by
// Read and Write alone.
int64_t File::ReadAt(int64_t offset, void* buffer, int64_t size) {
  if (handle_ < 0) return Failed(EBADF);
  char* at = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < size) {
    ssize_t n = pread(handle_, at + done, static_cast<size_t>(size - done),
                      static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool File::Write(const void* data, int64_t size) {
  if (handle_ < 0) return posix::Fail(EBADF);
  const char* at = static_cast<const char*>(data);
  int64_t done = 0;
  while (done < size) {
    ssize_t n = write(handle_, at + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    // A write that answers 0 sets no errno and would keep the loop going forever, so it is
    // reported as EIO.
    if (n <= 0) return posix::Fail(n < 0 ? errno : EIO);
    done += n;
  }
  return true;
}

bool File::Seek(int64_t offset) {
  if (handle_ < 0) return posix::Fail(EBADF);
  if (lseek(handle_, static_cast<off_t>(offset), SEEK_SET) < 0) return posix::Fail();
  return true;
}

int64_t File::Position() const {
  if (handle_ < 0) return Failed(EBADF);
  off_t at = lseek(handle_, 0, SEEK_CUR);
  if (at < 0) return Failed(errno);
  return at;
}

int64_t File::Size() const {
  struct stat st;
  if (handle_ < 0) return Failed(EBADF);
  if (fstat(handle_, &st) != 0) return Failed(errno);
  return st.st_size;
}

// The position does not move, so after shortening a file it may lie beyond the end.
bool File::Truncate(int64_t size) {
  if (handle_ < 0) return posix::Fail(EBADF);
  if (ftruncate(handle_, static_cast<off_t>(size)) != 0) return posix::Fail();
  return true;
}

bool File::Sync() {
  if (handle_ < 0) return posix::Fail(EBADF);
  if (fsync(handle_) != 0) return posix::Fail();
  return true;
}

bool File::Close() {
  if (handle_ < 0) return true;
  int fd = handle_;
  handle_ = -1;
  // The descriptor is gone even when close reports an error; never retry it.
  if (close(fd) != 0) return posix::Fail();
  return true;
}

}  // namespace tessera::platform
