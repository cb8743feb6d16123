// squish_message_test.cc -- the DOS date stamps of the Squish message header.
#include "plugins/vellum/squish_message.h"

#include <gtest/gtest.h>

namespace tessera::vellum {
namespace {

TEST(SquishMessageTest, StampsPackDateAndTimeAsDosDoes) {
  const struct {
    platform::LocalTime time;
    uint16_t date, clock;
  } cases[] = {
      {{2026, 1, 5, 7, 8, 9}, 0x5C25, 0x3904},  // seconds in twos: 9 is 4
      {{1980, 12, 31, 23, 59, 58}, 0x019F, 0xBF7D},
      {{1979, 6, 1, 0, 0, 0}, 0x00C1, 0x0000},  // before 1980: year 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time.year);
    const SquishStamp stamp = SquishStampOf(c.time);
    EXPECT_EQ(+stamp.date, c.date);
    EXPECT_EQ(+stamp.time, c.clock);
  }
}

}  // namespace
}  // namespace tessera::vellum
