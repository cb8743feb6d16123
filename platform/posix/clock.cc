// clock.cc -- local time through localtime_r.
#include <sys/time.h>

#include <ctime>

#include "platform/clock.h"

namespace tessera::platform {
namespace {

LocalTime Convert(time_t seconds, int hundredths) {
  tm parts{};
  localtime_r(&seconds, &parts);
  LocalTime local;
  local.year = parts.tm_year + 1900;
  local.month = parts.tm_mon + 1;
  local.day = parts.tm_mday;
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  local.second = parts.tm_sec;
  local.weekday = parts.tm_wday;
  local.hundredths = hundredths;
  return local;
}

}  // namespace

LocalTime Now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return Convert(now.tv_sec, static_cast<int>(now.tv_nsec / 10000000));
}

LocalTime ToLocal(int64_t seconds) { return Convert(static_cast<time_t>(seconds), 0); }

int64_t SecondsSince1970() { return static_cast<int64_t>(time(nullptr)); }

}  // namespace tessera::platform
