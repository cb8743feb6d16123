// sync.cc -- the durability barrier on Win32.
//
// Every file the system rewrites is flushed (FlushFileBuffers) before it is renamed into
// place, and NTFS journals the renames. Flushing a whole volume needs administrator rights,
// so the barrier flushes the volumes it may open and counts the others as done.
#include "platform/sync.h"

#include <set>

#include "platform/fs.h"
#include "platform/win32/handle.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {

// "\\.\C:" for a path on drive C; empty for a relative path's drive or a UNC path.
std::string VolumeOf(const std::string& path) {
  std::string full(MAX_PATH + 1, '\0');
  const DWORD n = GetFullPathNameA(path.empty() ? "." : path.c_str(),
                                   static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n < 2 || n > full.size() || full[1] != ':') return std::string();
  return std::string("\\\\.\\") + full.substr(0, 2);
}

bool FlushVolume(const std::string& volume) {
  HANDLE handle = CreateFileA(volume.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return true;
  const bool flushed =
      FlushFileBuffers(handle) != 0 || GetLastError() == ERROR_ACCESS_DENIED || win32::Fail();
  CloseHandle(handle);
  return flushed;
}

}  // namespace

bool SyncFileSystems(const std::vector<std::string>& paths) {
  std::set<std::string> flushed;
  bool all = true;
  for (const std::string& path : paths) {
    const std::string volume = VolumeOf(Resolve(path));
    if (!volume.empty() && flushed.insert(volume).second && !FlushVolume(volume)) all = false;
  }
  return all;
}

bool SyncFileSystem(std::string_view path) { return SyncFileSystems({std::string(path)}); }

}  // namespace tessera::platform
