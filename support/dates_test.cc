#include "support/dates.h"

#include <gtest/gtest.h>

#include <ctime>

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
  struct Case {
    int year, month, day, hour, minute, second;
    int64_t value;
  };
  const Case cases[] = {
      {2000, 3, 1, 0, 0, 0, 951868800},
      {2000, 3, 1, 16, 42, 23, 951868800 + 16 * 3600 + 42 * 60 + 23},
      {2000, 2, 29, 0, 0, 0, 951868800 - 86400},
      {1980, 1, 1, 0, 0, 0, 315532800},
      {2025, 1, 1, 0, 0, 0, 1735689600},
      {2100, 3, 1, 0, 0, 0, 4107542400},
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

// The C library's calendar is the reference: the value read back as UTC (no zone
// correction in either direction) must give the date and time it was made from.
TEST(DatesTest, TimeValueAgreesWithTheCLibraryAtEveryYearBoundary) {
  static_assert(sizeof(std::time_t) >= 8, "years after 2038 need a 64-bit time_t");
  struct Moment {
    int month, day, hour, minute, second;
  };
  const Moment moments[] = {
      {1, 1, 0, 0, 0}, {2, 28, 23, 59, 59}, {3, 1, 0, 0, 0}, {12, 31, 23, 59, 59}};
  for (int year = 1980; year <= 2100; ++year) {
    for (const Moment& m : moments) {
      const int64_t value = TimeValue(year, m.month, m.day, m.hour, m.minute, m.second);
      const std::time_t seconds = static_cast<std::time_t>(value);
      const std::tm* read_back = std::gmtime(&seconds);
      ASSERT_NE(read_back, nullptr);
      const std::tm parts = *read_back;
      EXPECT_EQ(parts.tm_year + 1900, year) << year << "-" << m.month << "-" << m.day;
      EXPECT_EQ(parts.tm_mon + 1, m.month) << year << "-" << m.month << "-" << m.day;
      EXPECT_EQ(parts.tm_mday, m.day) << year << "-" << m.month << "-" << m.day;
      EXPECT_EQ(parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec,
                m.hour * 3600 + m.minute * 60 + m.second);
    }
    // The last second of a year is followed by the first of the next.
    EXPECT_EQ(TimeValue(year, 12, 31, 23, 59, 59) + 1, TimeValue(year + 1, 1, 1, 0, 0, 0)) << year;
  }
  EXPECT_LT(TimeValue(2024, 12, 31, 23, 0, 0), TimeValue(2025, 1, 1, 0, 0, 0));
}

TEST(DatesTest, DayOfWeek) {
  EXPECT_EQ(DayOfWeek(2000, 3, 1), 3);
  EXPECT_EQ(DayOfWeek(1970, 1, 1), 4);
  EXPECT_EQ(DayOfWeek(2026, 12, 20), 0);
  EXPECT_EQ(DayOfWeek(2024, 2, 29), 4);
}

}  // namespace
}  // namespace tessera::support
