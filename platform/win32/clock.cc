// clock.cc -- local time from the system clock and the time zone's rules.
#include "platform/clock.h"

#include "platform/win32/file_time.h"

namespace tessera::platform {
namespace {

LocalTime Convert(const SYSTEMTIME& parts, int hundredths) {
  LocalTime local;
  local.year = parts.wYear;
  local.month = parts.wMonth;
  local.day = parts.wDay;
  local.hour = parts.wHour;
  local.minute = parts.wMinute;
  local.second = parts.wSecond;
  local.weekday = parts.wDayOfWeek;
  local.hundredths = hundredths;
  return local;
}

}  // namespace

LocalTime Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return Convert(now, now.wMilliseconds / 10);
}

// The zone's rules for that date (summer time then, not now).
LocalTime ToLocal(int64_t seconds) {
  const FILETIME utc = win32::FileTimeOf(seconds);
  SYSTEMTIME universal{}, local{};
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return LocalTime{};
  }
  return Convert(local, 0);
}

int64_t SecondsSince1970() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return win32::Ticks(now) / win32::kTicksPerSecond;
}

}  // namespace tessera::platform
