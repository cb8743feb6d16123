// file_ops.cc -- removing, renaming and creating entries; times and free space.
#include "platform/fs.h"
#include "platform/win32/file_time.h"
#include "platform/win32/handle.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {

// The directory holding `path` for GetDiskFreeSpaceEx, which wants a directory: the path
// itself when it is one, else its parent.
std::string DirectoryFor(std::string_view path) {
  std::string real = Resolve(path.empty() ? std::string_view(".") : path);
  // An existing directory gets a closing backslash unless it has one.
  if (DirectoryExists(real)) return real + (real.back() == '\\' ? "" : "\\");
  const size_t at = real.find_last_of("\\:");
  // The separator stays: "C:\mail\in.pkt" gives "C:\mail\" and "C:in.pkt" gives "C:". A bare name
  // has no separator and means the current directory.
  return at == std::string::npos ? std::string(".\\") : real.substr(0, at + 1);
}

}  // namespace

bool RemoveFile(std::string_view path) {
  return DeleteFileA(Resolve(path).c_str()) != 0 || win32::Fail();
}

bool RenameFile(std::string_view from, std::string_view to) {
  // An existing target file is overwritten. Across volumes the system copies and then deletes, so
  // the change is not a single step there.
  return MoveFileExA(Resolve(from).c_str(), Resolve(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0 ||
         win32::Fail();
}

bool RenameNew(std::string_view from, std::string_view to) {
  // Without flags the move fails when the target exists, which is how the caller learns that the
  // name is taken.
  return MoveFileExA(Resolve(from).c_str(), Resolve(to).c_str(), 0) != 0 || win32::Fail();
}

bool MakeDirectory(std::string_view path) {
  return CreateDirectoryA(Resolve(path).c_str(), nullptr) != 0 || win32::Fail();
}

bool RemoveDirectory(std::string_view path) {
  // Only an empty directory can be removed; its contents must go first.
  return RemoveDirectoryA(Resolve(path).c_str()) != 0 || win32::Fail();
}

bool SetFileTime(std::string_view path, int64_t mtime, int32_t nanoseconds) {
  // Directories open only with backup semantics.
  HANDLE handle = CreateFileA(Resolve(path).c_str(), FILE_WRITE_ATTRIBUTES, win32::kShareAll,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return win32::Fail();
  const FILETIME written = win32::FileTimeOf(mtime, nanoseconds);
  // The null pointers leave the creation and access times alone. The reason of a failure is
  // recorded here, before CloseHandle can change GetLastError().
  const bool set = ::SetFileTime(handle, nullptr, nullptr, &written) != 0 || win32::Fail();
  CloseHandle(handle);
  return set;
}

int64_t FreeSpace(std::string_view path) {
  ULARGE_INTEGER available{};
  // This is the space open to the calling user, which a quota can make smaller than what the
  // volume has free.
  if (!GetDiskFreeSpaceExA(DirectoryFor(path).c_str(), &available, nullptr, nullptr)) {
    win32::Fail();
    return -1;
  }
  return static_cast<int64_t>(available.QuadPart);
}

}  // namespace tessera::platform
