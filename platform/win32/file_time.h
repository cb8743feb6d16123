// file_time.h -- Win32 FILETIME (100 ns since 1601, UTC) and seconds since 1970.
#pragma once

#include <cstdint>

#include "platform/win32/win32_api.h"

namespace tessera::platform::win32 {

// Converts between FILETIME and time counted from 1970 by shifting the starting point and joining
// or splitting the two 32-bit halves. Times before 1970 come out negative.
constexpr int64_t kTicksTo1970 = 116444736000000000LL;  // 100 ns steps from 1601 to 1970
constexpr int64_t kTicksPerSecond = 10000000;

inline int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime) -
         kTicksTo1970;
}

inline FILETIME FileTimeOf(int64_t seconds, int32_t nanoseconds = 0) {
  // Nanoseconds below a full step are dropped: 1 second and 250 ns make 10000002 ticks after 1970.
  const uint64_t ticks =
      static_cast<uint64_t>(seconds * kTicksPerSecond + nanoseconds / 100 + kTicksTo1970);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

}  // namespace tessera::platform::win32
