// file_replace.cc -- one file put in the place of another at once.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fs.h"
#include "platform/posix/dir_cache.h"
#include "platform/posix/last_error.h"

namespace tessera::platform {
namespace {

// Puts the source file under the target's name by rename, so that whoever opens the target finds
// the old contents or the complete new ones. The source is synced and given the old target's mode
// first, and the directory is synced afterwards to make the new name last. Across file systems, a
// temporary copy beside the target is renamed instead and the source is removed.
bool SyncPath(const std::string& real, int flags) {
  int fd = open(real.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return posix::Fail();
  bool synced = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a directory
  if (!synced) posix::Fail();
  close(fd);
  return synced;
}

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
std::string DirectoryPart(const std::string& real) {
  size_t slash = real.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
}

// The permission bits of the file at `real`; -1 when there is none.
int ModeOf(const std::string& real) {
  struct stat st;
  return stat(real.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

void SetMode(const std::string& real, int mode) {
  if (mode >= 0) chmod(real.c_str(), static_cast<mode_t>(mode));
}

}  // namespace

bool ReplaceFileWith(std::string_view target, std::string_view source) {
  posix::OneCall call;
  const std::string real_source = Resolve(source);
  const std::string real_target = Resolve(target);
  const std::string directory = DirectoryPart(real_target);
  const int mode = ModeOf(real_target);
  // The data must reach the disk before the name does, or a crash could leave the target's name on
  // incomplete contents.
  if (!SyncPath(real_source, O_RDONLY)) return false;
  SetMode(real_source, mode);
  {
    posix::EntryChange removed(real_source);
    posix::EntryChange added(real_target);
    if (rename(real_source.c_str(), real_target.c_str()) == 0) {
      removed.Removed();
      added.Added();
      SyncPath(directory, O_RDONLY | O_DIRECTORY);
      return true;
    }
    if (errno != EXDEV) return posix::Fail();
  }
  const std::string name = real_target.substr(directory.size() + (directory == "/" ? 0 : 1));
  // The temporary lies in the target's directory so that its rename stays within one file system.
  const std::string temp = directory + "/." + name + "." + std::to_string(getpid()) + ".new";
  File to;
  bool copied = CopyFileContents(real_source, temp) && to.Open(temp, OpenMode::kReadWrite) &&
                to.Sync() && to.Close();
  if (copied) SetMode(temp, mode);
  if (!copied || !RenameFile(temp, real_target)) {
    // Kept now because RemoveFile may put its own failure in its place.
    int error = LastError();
    RemoveFile(temp);
    return posix::Fail(error);
  }
  SyncPath(directory, O_RDONLY | O_DIRECTORY);
  RemoveFile(real_source);
  return true;
}

}  // namespace tessera::platform
