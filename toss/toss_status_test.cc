// toss_status_test.cc -- the toss status record as each of the four hooks receives it.
#include "toss/toss_status.h"

#include <gtest/gtest.h>

#include "support/list.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

using testing::Address;

// status_ keeps a reference to host_, so host_ has to be declared first: it is then built before
// status_ and destroyed after it.
class TossStatusTest : public ::testing::Test {
 protected:
  TossStatusTest() {
    tic_ = testing::MakeTic("FILE.ZIP", "FIDO.FILES", "0000ABCD", "9:999/58");
    // A list that is not null lets the tests tell a shared list from one left out.
    tic_->long_description = support::NewList();
    tic_->size = 5;
    tic_->password = ReplaceText(tic_->password, "SECRET");
  }

  testing::FakeTossHost host_;
  TossStatus status_{host_};
  TicPtr tic_;
};

TEST_F(TossStatusTest, BeforeTossClearsTheCountersOfTheRunOnceMore) {
  // In field order: 3 found, 1 for each of the six counters that get cleared, and 2 stored.
  status_.counters() = TossCounters{3, 1, 1, 1, 1, 1, 1, 2};
  TsTossStatus seen{};
  // This copies the pointers but not the texts, so only the plain values of `seen` are read later.
  host_.on_hook = [&](const char*, TsTossStatus* record) { seen = *record; };
  status_.BeforeToss(1234, platform::LocalTime{2000, 1, 2, 13, 14, 15, 0, 0});
  EXPECT_EQ(host_.calls, std::vector<std::string>{"hook toss_beforetoss "});
  // The unary plus turns a packed field into a plain value, which the macro can then bind by
  // reference.
  EXPECT_EQ(+seen.total_size, 1234);
  EXPECT_EQ(+seen.tics_found, 3);
  EXPECT_EQ(+seen.start_time[0], 13);
  EXPECT_EQ(+seen.start_time[1], 14);
  EXPECT_EQ(+seen.start_time[2], 15);
  // The record shows 0 although the counter itself keeps its 2, as checked below.
  EXPECT_EQ(+seen.stored, 0);
  const TossCounters& counters = status_.counters();
  EXPECT_EQ(counters.found, 3);
  EXPECT_EQ(counters.stored, 2);
  EXPECT_EQ(counters.bad + counters.passthrough + counters.duplicates + counters.carbon +
                counters.transit + counters.exports,
            0);
}

TEST_F(TossStatusTest, UpdateShowsFreshCopiesAndNoLists) {
  status_.BeforeToss(10, {});
  status_.SetTicName("A.TIC");
  status_.counters().exports = 4;
  status_.counters().stored = 1;
  // Proves that the hook ran; otherwise the expectations inside it could be passed over unnoticed.
  bool checked = false;
  host_.on_hook = [&](const char* hook, TsTossStatus* record) {
    checked = true;
    EXPECT_STREQ(hook, "toss_updatescreen");
    EXPECT_STREQ(record->tic_name, "A.TIC");
    EXPECT_STREQ(record->area, "FIDO.FILES");
    EXPECT_NE(+record->area, +tic_->area);  // a copy
    EXPECT_STREQ(record->password, "SECRET");
    EXPECT_EQ(+record->size, 5);
    EXPECT_EQ(+record->crc[0], 8);
    EXPECT_EQ(+record->from->node, 58);
    EXPECT_NE(+record->from, +tic_->from);
    // MakeTic was given only a sender, so the origin is absent. The assertion leaves the hook
    // before the next line could follow a null pointer.
    ASSERT_NE(+record->origin, nullptr);  // absent: zone 0
    EXPECT_EQ(+record->origin->zone, 0);
    EXPECT_EQ(+record->long_description, nullptr);
    // Set by BeforeToss and left alone by Update.
    EXPECT_EQ(+record->total_size, 10);
    EXPECT_EQ(+record->exports, 4);
    EXPECT_EQ(+record->stored, 1);
    EXPECT_STREQ(record->reason, "Bad file");
    EXPECT_EQ(+record->checked, 1);
  };
  status_.Update(*tic_, "Bad file", Checked::kYes);
  EXPECT_TRUE(checked);
}

TEST_F(TossStatusTest, BeforeAndAfterTicShareTheTicRecordsFields) {
  status_.BeforeToss(10, {});
  status_.SetTicName("A.TIC");
  status_.counters().bad = 2;
  status_.Update(*tic_, "", Checked::kNo);  // the counters reach the shared record here
  // Raised after the last Update, so both hooks must still see 2.
  status_.counters().bad = 3;
  std::vector<std::string> hooks;
  host_.on_hook = [&](const char* hook, TsTossStatus* record) {
    hooks.emplace_back(hook);
    EXPECT_STREQ(record->tic_name, "A.TIC");
    EXPECT_EQ(+record->total_size, 10);
    EXPECT_EQ(+record->area, +tic_->area);  // the record's own text
    EXPECT_EQ(+record->long_description, +tic_->long_description);
    EXPECT_EQ(+record->bad, 2);
    // The record for the call starts zeroed and gets no reason from the shared one.
    EXPECT_EQ(+record->reason, nullptr);
  };
  // Both calls run through the same lambda, so every check in it holds for either hook.
  status_.BeforeTic(*tic_);
  status_.AfterTic(*tic_);
  EXPECT_EQ(hooks, (std::vector<std::string>{"toss_beforetic", "toss_aftertic"}));
}

}  // namespace
}  // namespace tessera::toss
