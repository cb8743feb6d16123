// clock.h -- the current local time.
#pragma once

#include <cstdint>

namespace tessera::platform {

struct LocalTime {
  int year = 0;     // four digits
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
  int hundredths = 0;
};

LocalTime Now();
// Local time of a moment given in seconds since 1970 UTC.
LocalTime ToLocal(int64_t seconds);
int64_t SecondsSince1970();

}  // namespace tessera::platform
