// file_ops.cc -- removing, renaming and creating entries; times and free space.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

// The target of a rename: normally the resolved path, so that an existing entry differing
// only in case is replaced; but renaming an entry onto itself in other letters changes
// its case, as on Windows.
std::string RenameTarget(const std::string& real_from, std::string_view to) {
  std::string real_to = Resolve(to);
  if (real_to != real_from) return real_to;
  std::string given = NativeSeparators(to);
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  size_t given_slash = given.rfind('/');
  size_t real_slash = real_to.rfind('/');
  std::string dir = real_slash == std::string::npos ? "" : real_to.substr(0, real_slash + 1);
  return dir + (given_slash == std::string::npos ? given : given.substr(given_slash + 1));
}

enum class Change { kMakesDirectory, kRemoves };

// Runs `call` (a system call answering 0 on success) on the resolved path and keeps the
// directory cache true.
template <typename Call>
bool ChangeEntry(std::string_view path, Change change, Call call) {
  posix::CheckedPath real(NativeSeparators(path));
  // Only a removal shows by its success that the entry was there in that spelling.
  if (change == Change::kMakesDirectory && real.unconfirmed()) real.Renew();
  std::optional<posix::EntryChange> entry(std::in_place, real.real());
  if (call(real.real().c_str()) != 0) {
    if (errno != ENOENT || !real.Retry()) return posix::Fail();
    entry.emplace(real.real());
    if (call(real.real().c_str()) != 0) return posix::Fail();
  }
  if (change == Change::kMakesDirectory) {
    entry->DirectoryMade();
  } else {
    entry->Removed();
  }
  return true;
}

}  // namespace

bool RemoveFile(std::string_view path) {
  return ChangeEntry(path, Change::kRemoves, [](const char* real) { return unlink(real); });
}

bool RenameFile(std::string_view from, std::string_view to) {
  posix::OneCall call;
  std::string real_from = Resolve(from);
  std::string real_to = RenameTarget(real_from, to);
  posix::EntryChange source(real_from);
  posix::EntryChange target(real_to);
  if (rename(real_from.c_str(), real_to.c_str()) != 0) return posix::Fail();
  source.Removed();
  target.Added();
  return true;
}

bool RenameNew(std::string_view from, std::string_view to) {
  posix::OneCall call;
  std::string real_from = Resolve(from);
  std::string real_to = Resolve(to);
  posix::EntryChange source(real_from);
  posix::EntryChange target(real_to);
  // link() never replaces; the second name goes after it.
  if (link(real_from.c_str(), real_to.c_str()) != 0) return posix::Fail();
  target.Added();
  if (unlink(real_from.c_str()) == 0) source.Removed();
  return true;
}

bool MakeDirectory(std::string_view path) {
  return ChangeEntry(path, Change::kMakesDirectory,
                     [](const char* real) { return mkdir(real, 0777); });
}

bool RemoveDirectory(std::string_view path) {
  return ChangeEntry(path, Change::kRemoves, [](const char* real) { return rmdir(real); });
}

bool SetFileTime(std::string_view path, int64_t mtime, int32_t nanoseconds) {
  std::string real = Resolve(path);
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // access time stays
  times[1].tv_sec = static_cast<time_t>(mtime);
  times[1].tv_nsec = nanoseconds;
  if (utimensat(AT_FDCWD, real.c_str(), times, 0) != 0) return posix::Fail();
  return true;
}

int64_t FreeSpace(std::string_view path) {
  std::string real = Resolve(path);
  struct statvfs fs;
  if (statvfs(real.empty() ? "." : real.c_str(), &fs) != 0) {
    posix::Fail();
    return -1;
  }
  return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

}  // namespace tessera::platform
