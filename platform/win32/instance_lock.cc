// instance_lock.cc -- the named mutex "Tessera".
#include "platform/process.h"
#include "platform/win32/last_error.h"
#include "platform/win32/win32_api.h"

namespace tessera::platform {

// The mutex name: `name`, or with TESSERA_LOCK set `name` + "." + its value, so that tests
// run side by side. "\" has a meaning in mutex names and becomes "/".
std::string InstanceLockFile(std::string_view name) {
  std::string mutex(name);
  std::string own = GetEnvironment("TESSERA_LOCK");
  if (!own.empty()) mutex += "." + own;
  for (char& c : mutex) {
    if (c == '\\') c = '/';
  }
  return mutex.substr(0, MAX_PATH);
}

InstanceLock AcquireInstanceLock(std::string_view name) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, InstanceLockFile(name).c_str());
  if (mutex == nullptr) {
    win32::Fail();
    return InstanceLock::kUnavailable;
  }
  // Abandoned: its last owner ended without releasing it, which frees it for us.
  const DWORD waited = WaitForSingleObject(mutex, 0);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
    // The handle stays open for the life of the process: the system releases the mutex
    // when the process ends, however it ends.
    return InstanceLock::kAcquired;
  }
  if (waited == WAIT_FAILED) win32::Fail();
  CloseHandle(mutex);
  return waited == WAIT_TIMEOUT ? InstanceLock::kHeldElsewhere : InstanceLock::kUnavailable;
}

}  // namespace tessera::platform
