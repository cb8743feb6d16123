// dates.h -- date stamps, day and month names, and time values in seconds since 1970.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tessera::support {

// "01 Mar 16:42:23": two-digit day, month name, hh:mm:ss. The log line stamp.
std::string ShortStamp(const platform::LocalTime& time);
std::string ShortStamp();  // now
// "Wed Mar 01 16:42:23 2000".
std::string LongStamp(const platform::LocalTime& time);
std::string LongStamp();  // now

// "Sun".."Sat" for 0..6 and "Jan".."Dec" for 1..12; empty outside those ranges.
std::string_view DayName(int weekday);
std::string_view MonthName(int month);
enum class NameLength { kFull, kShort };
// "Sunday".."Saturday" (kFull) or their first three letters (kShort); empty out of range.
std::string_view FullDayName(int weekday, NameLength length = NameLength::kFull);

// Seconds since 1 January 1970 00:00 of a local date and time, without time-zone
// correction (the local clock reading counted as if it were UTC). Leap days follow the
// Gregorian calendar (2100 has none), so 1 March 2000 00:00:00 is 951868800; days past
// a month's end count on into the next month, so 31 February still gives a value. A day
// outside 1..31, a month outside 1..12, a year before 1980, an hour above 24, or a minute or second
// above 60 gives -1.
int64_t TimeValue(int year, int month, int day, int hour, int minute, int second);
int64_t TimeValue(const platform::LocalTime& time);
// The time value of the current local time, as a number and as decimal text.
int64_t CurrentTimeValue();
std::string CurrentTimeValueText();

// 0 = Sunday .. 6 = Saturday (Gregorian calendar).
int DayOfWeek(int year, int month, int day);

}  // namespace tessera::support
