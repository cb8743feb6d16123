// dates.cc -- date stamps, day and month names, and time values.
#include "support/dates.h"

#include <array>
#include <cstdio>

namespace tessera::support {
namespace {

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kFullDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Leap days of the Gregorian calendar from 1 January 1970 to 1 January of `year`.
int64_t LeapDaysBefore(int year) {
  auto up_to = [](int64_t y) { return y / 4 - y / 100 + y / 400; };
  return up_to(year - 1) - up_to(1969);
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string Clock(const platform::LocalTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

}  // namespace

std::string_view DayName(int weekday) {
  return weekday >= 0 && weekday < 7 ? kDays[static_cast<std::size_t>(weekday)]
                                     : std::string_view();
}

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)]
                                   : std::string_view();
}

std::string_view FullDayName(int weekday, NameLength length) {
  if (weekday < 0 || weekday > 6) return std::string_view();
  std::string_view name = kFullDays[static_cast<std::size_t>(weekday)];
  return length == NameLength::kFull ? name : name.substr(0, 3);
}

std::string ShortStamp(const platform::LocalTime& time) {
  return TwoDigits(time.day) + " " + std::string(MonthName(time.month)) + " " + Clock(time);
}

std::string ShortStamp() { return ShortStamp(platform::Now()); }

std::string LongStamp(const platform::LocalTime& time) {
  return std::string(DayName(DayOfWeek(time.year, time.month, time.day))) + " " +
         std::string(MonthName(time.month)) + " " + TwoDigits(time.day) + " " + Clock(time) + " " +
         std::to_string(time.year);
}

std::string LongStamp() { return LongStamp(platform::Now()); }

int64_t TimeValue(int year, int month, int day, int hour, int minute, int second) {
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1980 || hour > 24 || minute > 60 ||
      second > 60) {
    return -1;
  }
  int64_t days = int64_t{year - 1970} * 365 + LeapDaysBefore(year) + day - 1;
  for (int m = 1; m < month; ++m) days += kMonthDays[static_cast<std::size_t>(m - 1)];
  if (IsLeapYear(year) && month > 2) ++days;
  return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

int64_t TimeValue(const platform::LocalTime& time) {
  return TimeValue(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

int64_t CurrentTimeValue() { return TimeValue(platform::Now()); }
std::string CurrentTimeValueText() { return std::to_string(CurrentTimeValue()); }

int DayOfWeek(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  if (month < 3) --year;
  int weekday = (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
  return weekday < 0 ? weekday + 7 : weekday;
}

}  // namespace tessera::support
