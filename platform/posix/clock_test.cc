// clock_test.cc -- local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/clock.h"

namespace tessera::platform {
namespace {

TEST(Clock, ConvertsMomentsToLocalTime) {
  ASSERT_EQ(setenv("TZ", "UTC0", 1), 0);
  tzset();
  LocalTime epoch = ToLocal(0);
  EXPECT_EQ(epoch.year, 1970);
  EXPECT_EQ(epoch.month, 1);
  EXPECT_EQ(epoch.day, 1);
  EXPECT_EQ(epoch.weekday, 4);  // a Thursday
  LocalTime later = ToLocal(951782400 + 16 * 3600 + 42 * 60 + 23);  // 2000-02-29 16:42:23
  EXPECT_EQ(later.year, 2000);
  EXPECT_EQ(later.month, 2);
  EXPECT_EQ(later.day, 29);
  EXPECT_EQ(later.hour, 16);
  EXPECT_EQ(later.minute, 42);
  EXPECT_EQ(later.second, 23);
  LocalTime past2038 = ToLocal(4102444800);  // 2100-01-01
  EXPECT_EQ(past2038.year, 2100);

  int64_t now = SecondsSince1970();
  EXPECT_GT(now, 1700000000);
  LocalTime current = Now();
  EXPECT_GE(current.year, 2023);
  EXPECT_GE(current.hundredths, 0);
  EXPECT_LT(current.hundredths, 100);
}

}  // namespace
}  // namespace tessera::platform
