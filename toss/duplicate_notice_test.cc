// duplicate_notice_test.cc -- the texts and the reason line of a duplicate.
#include "toss/duplicate_notice.h"

#include <gtest/gtest.h>

#include <regex>

#include "toss/toss_test_support.h"

namespace tessera::toss {
namespace {

// Compares the composed texts with exact strings, then marks a real TIC file in the fixture's
// directory and reads it back, with the captured log showing the failure.
class DuplicateNoticeTest : public testing::TossFixture {};

TEST_F(DuplicateNoticeTest, TextsNameTheFileAndTheSender) {
  TicPtr tic = testing::MakeTic("FILE.ZIP", "AREA", "1A2B3C4D", "9:999/58");
  DuplicateNotice notice = DescribeDuplicate(*tic);
  EXPECT_EQ(notice.log_line, "Duplicate file FILE.ZIP. Tic moved to DupeDir.");
  EXPECT_EQ(notice.reason, "Duplicate file FILE.ZIP");
  // The address was given without a point; the printed form adds it, so 9:999/58 becomes
  // 9:999/58.0.
  EXPECT_EQ(notice.report_text, "#D01: Dupefile (9:999/58.0)");
  TicPtr anonymous = testing::MakeTic("FILE.ZIP", "AREA", "1A2B3C4D");
  EXPECT_EQ(DescribeDuplicate(*anonymous).report_text, "#D01: Dupefile ()");
}

TEST_F(DuplicateNoticeTest, TheMovedTicGetsItsReasonLine) {
  std::string moved = dir_.Write("DUPE/A.TIC", "Area x\r\n");
  EXPECT_TRUE(MarkDuplicateTic(moved, "A.TIC"));
  // The match must cover the whole file, so the old line has to survive in front of the reason;
  // the time differs between runs and is checked only as digits.
  EXPECT_TRUE(std::regex_match(testing::TempDir::Read(moved),
                               std::regex("Area x\r\nReason: Dupefile\\. Now Time is \\d+\r\n")));
  EXPECT_FALSE(MarkDuplicateTic(dir_ / "DUPE/GONE.TIC", "GONE.TIC"));
  // One line in all, so the successful call logged nothing.
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"*Unable open tic file GONE.TIC for updating"});
}

}  // namespace
}  // namespace tessera::toss
