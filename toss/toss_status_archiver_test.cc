// toss_status_archiver_test.cc -- the times of the last archiver step in the status record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/clock.h"
#include "toss/toss_pipeline_test_support.h"
#include "toss/toss_status.h"

namespace tessera::toss {
namespace {

std::array<uint16_t, 3> Clock() {
  const platform::LocalTime now = platform::Now();
  return {static_cast<uint16_t>(now.hour), static_cast<uint16_t>(now.minute),
          static_cast<uint16_t>(now.second)};
}

// A time field of the packed record, read by value.
std::array<uint16_t, 3> TimeOf(const void* field) {
  std::array<uint16_t, 3> time;
  std::memcpy(time.data(), field, sizeof time);
  return time;
}

// True when `time` lies between the two clock readings (a second may pass in between).
bool Between(const std::array<uint16_t, 3>& time, const std::array<uint16_t, 3>& before,
             const std::array<uint16_t, 3>& after) {
  return time == before || time == after;
}

TEST(TossStatusArchiverTimes, TheStartIsShownAtOnceAndTheEndWithTheNextUpdate) {
  testing::FakeTossHost host;
  TossStatus status(host);
  TicPtr tic = testing::MakeTic("FILE.ZIP", "AREA", "00000000");
  std::array<uint16_t, 3> start{}, end{};
  host.on_hook = [&](const char*, TsTossStatus* record) {
    start = TimeOf(&record->archiver_start);
    end = TimeOf(&record->archiver_end);
  };
  status.BeforeToss(0, {});
  EXPECT_EQ(start, (std::array<uint16_t, 3>{}));  // no step yet
  EXPECT_EQ(end, (std::array<uint16_t, 3>{}));

  const std::array<uint16_t, 3> before = Clock();
  ArchiverSteps& steps = status;
  steps.Started();
  steps.Ended();
  const std::array<uint16_t, 3> after = Clock();
  status.Update(*tic, "", Checked::kNo);
  EXPECT_TRUE(Between(start, before, after));
  EXPECT_TRUE(Between(end, before, after));
}

}  // namespace
}  // namespace tessera::toss
