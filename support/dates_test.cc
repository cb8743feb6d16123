#include "support/dates.h"

#include <gtest/gtest.h>

namespace tessera::support {
namespace {

platform::LocalTime At(int year, int month, int day, int hour, int minute, int second) {
  platform::LocalTime time;
  time.year = year;
  time.month = month;
  time.day = day;
  time.hour = hour;
  time.minute = minute;
  time.second = second;
  return time;
}

TEST(DatesTest, Stamps) {
  EXPECT_EQ(ShortStamp(At(2000, 3, 1, 16, 42, 23)), "01 Mar 16:42:23");
  EXPECT_EQ(ShortStamp(At(2024, 12, 9, 5, 7, 9)), "09 Dec 05:07:09");
  EXPECT_EQ(LongStamp(At(2000, 3, 1, 16, 42, 23)), "Wed Mar 01 16:42:23 2000");
  EXPECT_EQ(LongStamp(At(2026, 12, 20, 0, 0, 0)), "Sun Dec 20 00:00:00 2026");
  EXPECT_EQ(ShortStamp().size(), 15u);
  EXPECT_EQ(LongStamp().size(), 24u);
}

TEST(DatesTest, Names) {
  EXPECT_EQ(DayName(0), "Sun");
  EXPECT_EQ(DayName(6), "Sat");
  EXPECT_EQ(DayName(7), "");
  EXPECT_EQ(MonthName(1), "Jan");
  EXPECT_EQ(MonthName(12), "Dec");
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(FullDayName(3), "Wednesday");
  EXPECT_EQ(FullDayName(3, NameLength::kShort), "Wed");
  EXPECT_EQ(FullDayName(-1), "");
}

TEST(DatesTest, TimeValueTable) {
  struct Case { int year, month, day, hour, minute, second; int64_t value; };
  const Case cases[] = {
      {2000, 3, 1, 0, 0, 0, 951868800},
      {2000, 3, 1, 16, 42, 23, 951868800 + 16 * 3600 + 42 * 60 + 23},
      {2000, 2, 29, 0, 0, 0, 951868800 - 86400},
      {1980, 1, 1, 0, 0, 0, 315532800},
      {2000, 2, 31, 0, 0, 0, 951868800 + 86400},  // no such day, but a value
      {1979, 12, 31, 0, 0, 0, -1},
      {2000, 0, 1, 0, 0, 0, -1},
      {2000, 13, 1, 0, 0, 0, -1},
      {2000, 1, 0, 0, 0, 0, -1},
      {2000, 1, 32, 0, 0, 0, -1},
      {2000, 1, 1, 25, 0, 0, -1},
      {2000, 1, 1, 24, 60, 60, 946684800 + 24 * 3600 + 3600 + 60},
      {2000, 1, 1, 0, 61, 0, -1},
      {2000, 1, 1, 0, 0, 61, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeValue(c.year, c.month, c.day, c.hour, c.minute, c.second), c.value)
        << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_GT(CurrentTimeValue(), 951868800);
  EXPECT_EQ(CurrentTimeValueText().size(), std::to_string(CurrentTimeValue()).size());
}

TEST(DatesTest, DayOfWeek) {
  EXPECT_EQ(DayOfWeek(2000, 3, 1), 3);
  EXPECT_EQ(DayOfWeek(1970, 1, 1), 4);
  EXPECT_EQ(DayOfWeek(2026, 12, 20), 0);
  EXPECT_EQ(DayOfWeek(2024, 2, 29), 4);
}

}  // namespace
}  // namespace tessera::support
