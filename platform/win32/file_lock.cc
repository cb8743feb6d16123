// file_lock.cc -- File::Lock: LockFileEx byte-range locks, tried until they are granted.
#include "platform/fs.h"
#include "platform/win32/handle.h"
#include "platform/win32/last_error.h"

namespace tessera::platform {
namespace {
// Asks for a byte-range lock without blocking, and sleeps this many milliseconds between tries
// until it is granted or the caller's wait is used up.
constexpr DWORD kPollMs = 20;
}  // namespace

bool File::Lock(LockKind kind, int64_t offset, int64_t length, int wait_ms) {
  if (handle_ < 0) return win32::Fail(ERROR_INVALID_HANDLE);
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
  if (kind == LockKind::kExclusive) flags |= LOCKFILE_EXCLUSIVE_LOCK;
  const uint64_t bytes = static_cast<uint64_t>(length);
  for (int waited = 0;;) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    if (LockFileEx(win32::ToHandle(handle_), flags, 0, static_cast<DWORD>(bytes),
                   static_cast<DWORD>(bytes >> 32), &at)) {
      return true;
    }
    const DWORD error = GetLastError();
    // Only a range held by another is worth waiting for; other errors end the call at once.
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return win32::Fail(error);
    // Tested after a try, so `wait_ms` 0 still tries once. With 50 the tries come at 0, 20, 40 and
    // 60.
    if (waited >= wait_ms) return win32::Fail(ERROR_LOCK_VIOLATION);
    Sleep(kPollMs);
    waited += static_cast<int>(kPollMs);
  }
}

}  // namespace tessera::platform
