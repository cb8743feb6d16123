// whole_file.cc -- replacing a whole file so that a crash cannot half-write it.
#include "platform/fs.h"
#include "platform/win32/handle.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {

bool WriteAndFlush(HANDLE handle, std::string_view contents) {
  size_t done = 0;
  while (done < contents.size()) {
    DWORD n = 0;
    const size_t left = contents.size() - done;
    const DWORD chunk = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    if (!WriteFile(handle, contents.data() + done, chunk, &n, nullptr)) return win32::Fail();
    done += n;
  }
  return FlushFileBuffers(handle) != 0 || win32::Fail();
}

}  // namespace

bool WriteFileAtomically(std::string_view path, std::string_view contents) {
  return WriteFileAtomically(path, contents, path);
}

// Windows keeps no permission bits to copy: a new file takes its folder's access rights.
bool WriteFileAtomically(std::string_view path, std::string_view contents,
                         std::string_view /*permissions_of*/) {
  const std::string real = Resolve(path);
  // Hidden and unique per process, so that a leftover never shows up in a search.
  const std::string temp = real + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  HANDLE handle = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return win32::Fail();
  bool written = WriteAndFlush(handle, contents);
  if (!CloseHandle(handle) && written) written = win32::Fail();
  if (written) {
    SetFileAttributesA(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
    written = MoveFileExA(temp.c_str(), real.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
              win32::Fail();
  }
  if (!written) DeleteFileA(temp.c_str());
  return written;
}

}  // namespace tessera::platform
