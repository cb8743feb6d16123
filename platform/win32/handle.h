// handle.h -- a Win32 file handle kept in File's int: kernel handles have 32 significant
// bits on every Windows, and INVALID_HANDLE_VALUE is -1 either way.
#pragma once

#include <cstdint>

#include "platform/win32/win32_api.h"

namespace tessera::platform::win32 {

inline HANDLE ToHandle(int handle) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
}
inline int FromHandle(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

// Others may read, write, rename and delete a file we hold open, as on POSIX: the mailer
// sends files while the toss works beside them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace tessera::platform::win32
