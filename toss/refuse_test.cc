// refuse_test.cc -- refused and duplicate TICs: their moves, reason lines and report entries.
#include "toss/refuse.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/copy.h"
#include "toss/tic_check.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

using testing::PipelineFixture;

// Checks how refused and duplicate TICs are set aside. The verdict texts are compared directly, as
// they need no files; the remaining tests run Refuse or SetAsideDuplicate on a TIC and file in a
// scratch inbound. They then look at the directories, the counters, the log, the reasons shown
// through the host hook and the entries collected for the bad-TIC report.
TEST(RefusalTextsTest, EveryVerdictsLineAndReportText) {
  const std::string from = "9:999/58.0";
  const struct {
    uint16_t verdict;
    std::string line, report;
  } cases[] = {
      {kNotLinked, "Reason: Link (9:999/58.0) don't have connect on this fileecho  123",
       "#S01: Security Violation (9:999/58.0)"},
      {kUnknownLink, "Reason: Uplink (9:999/58.0) is unknown  123",
       "#S02: Security Violation (9:999/58.0)"},
      {kLowSecurity, "Reason: Uplink (9:999/58.0) have too small send security  123",
       "#S03: Security Violation (9:999/58.0)"},
      {kWrongPassword, "Reason: Bad password from 9:999/58.0  123",
       "#S04: Security Violation (9:999/58.0)"},
      {kWrongCrc, "Reason: Bad crc code from 9:999/58.0  123",
       "#S05: Security Violation (9:999/58.0)"},
      {kWrongSize, "Reason: Bad size code from 9:999/58.0  123",
       "#S06: Security Violation (9:999/58.0)"},
      {kFileMissing, "Reason: File not found from 9:999/58.0  123",
       "#S07: Security Violation (9:999/58.0)"},
      {kReplaceRefused, "Reason: Replace error!  123", "#S08: Security Violation (9:999/58.0)"},
      {kTossError, "", "Unknown?! (9:999/58.0)"},
      {kUnknownFileecho, "", ""},
  };
  for (const auto& c : cases) {
    const RefusalTexts texts = RefusalTextsOf(c.verdict, from, "123");
    EXPECT_EQ(texts.reason_line, c.line) << c.verdict;
    EXPECT_EQ(texts.report_text, c.report) << c.verdict;
  }
}

// Gives each test a fresh inbound holding BAD1.TIC and FILE.ZIP, a matching record in `tic_` and a
// run built on the fixture's setup and host. The record is made in memory, so Refuse does not read
// the TIC's text to learn its fields.
class RefuseTest : public PipelineFixture {
 protected:
  RefuseTest() : run_(setup_, host_) {
    // The reason is copied into a string at the time of the call, so `reasons_` keeps the sequence
    // of screen updates.
    host_.on_hook = [this](const char* hook, TsTossStatus* status) {
      if (std::string(hook) == "toss_updatescreen") reasons_.emplace_back(TextOf(status->reason));
    };
    GoodTic("BAD1.TIC");
    tic_ = testing::MakeTic("FILE.ZIP", "FIDO.FILES", testing::CrcOf("hello"), "9:999/58");
  }
  // The copy failure flag outlives the fixture. Left set by the failed move test, it would send
  // later calls of Refuse down the branch that erases nothing.
  ~RefuseTest() override { support::ClearCopyFailed(); }

  TossRun run_;
  TicPtr tic_;
  std::vector<std::string> reasons_;
};

TEST_F(RefuseTest, MovesBothToTheBadDirectoryWithTheReasonAndTheEntry) {
  Refuse(run_, *tic_, "BAD1.TIC", kWrongPassword, false);
  EXPECT_EQ(Read("BAD/FILE.ZIP"), "hello");
  // The pattern begins with the TIC's own last line, Pw, and ends at the end of the text, so
  // exactly one line was added. The time varies and is matched as digits.
  EXPECT_TRUE(std::regex_search(Read("BAD/BAD1.TIC"),
                                std::regex("\r\nPw pw58\r\nReason: Bad password from 9:999/58.0  "
                                           "[0-9]+\r\n$")))
      << Read("BAD/BAD1.TIC");
  EXPECT_FALSE(Exists("IN/FILE.ZIP"));
  EXPECT_FALSE(Exists("IN/BAD1.TIC"));
  EXPECT_EQ(run_.status.counters().bad, 1);
  EXPECT_EQ(reasons_, std::vector<std::string>{"Bad file FILE.ZIP. Tic and file moved to BadDir"});
  ASSERT_EQ(run_.bad_tics.size(), 1u);
  // The report text is the last value of an entry and the TIC's name the first.
  EXPECT_EQ(run_.bad_tics[0].back(), "#S04: Security Violation (9:999/58.0)");
  EXPECT_EQ(run_.bad_tics[0][0], "BAD1.TIC");
  EXPECT_TRUE(log_.Has("!Copying to BadDir.")) << log_.All();
  EXPECT_TRUE(log_.Has("IKill files: FILE.ZIP and BAD1.TIC")) << log_.All();
}

TEST_F(RefuseTest, AMissingFileIsNotMovedAndAnUnknownFileechoGetsNoLineNorEntry) {
  // The file is in the inbound although the call says it is missing. It is therefore not moved,
  // but the final erasing still removes it.
  Refuse(run_, *tic_, "BAD1.TIC", kUnknownFileecho, true);
  EXPECT_FALSE(Exists("IN/FILE.ZIP"));  // "Kill files" erases what is left
  EXPECT_FALSE(Exists("BAD/FILE.ZIP"));
  // The TIC still ends in its password line, so nothing was appended.
  EXPECT_TRUE(Read("BAD/BAD1.TIC").ends_with("Pw pw58\r\n"));
  EXPECT_TRUE(run_.bad_tics.empty());
  EXPECT_EQ(run_.status.counters().bad, 1);
}

TEST_F(RefuseTest, ATossErrorIsReportedWithoutAReasonLine) {
  // The file exists and the verdict has no reason line, so the entry rests on the moved TIC being
  // found in the bad directory.
  Refuse(run_, *tic_, "BAD1.TIC", kTossError, false);
  EXPECT_TRUE(Read("BAD/BAD1.TIC").ends_with("Pw pw58\r\n"));
  ASSERT_EQ(run_.bad_tics.size(), 1u);
  EXPECT_EQ(run_.bad_tics[0].back(), "Unknown?! (9:999/58.0)");
}

TEST_F(RefuseTest, AFailedMoveLeavesTheInboundAsItIs) {
  // A plain file named BAD keeps the directory from being created, so both moves fail.
  dir_.Write("BAD", "a file where the directory should be");
  Refuse(run_, *tic_, "BAD1.TIC", kWrongCrc, false);
  EXPECT_EQ(Read("IN/FILE.ZIP"), "hello");
  EXPECT_TRUE(Exists("IN/BAD1.TIC"));
  // The reason line has no moved TIC to go to. That failure is logged before the copy failure, and
  // it also keeps the report empty.
  EXPECT_TRUE(log_.Has("!Unable open tic file for updating")) << log_.All();
  EXPECT_TRUE(log_.Has("!Somewhere error in copying files. Files not deleting!")) << log_.All();
  EXPECT_TRUE(run_.bad_tics.empty());
}

TEST_F(RefuseTest, WithoutABadDirectoryTheHomeDirectoryTakesThem) {
  setup_.bad_dir = nullptr;
  Refuse(run_, *tic_, "BAD1.TIC", kWrongCrc, false);
  // Paths given to Read are relative to the scratch directory, which serves as home here, so the
  // files land directly in it.
  EXPECT_EQ(Read("FILE.ZIP"), "hello");
  EXPECT_TRUE(Exists("BAD1.TIC"));
}

TEST_F(RefuseTest, ADuplicateGoesToTheDuplicateDirectory) {
  SetAsideDuplicate(run_, *tic_, "BAD1.TIC");
  EXPECT_EQ(Read("DUPE/FILE.ZIP"), "hello");
  EXPECT_TRUE(std::regex_search(Read("DUPE/BAD1.TIC"),
                                std::regex("\r\nReason: Dupefile\\. Now Time is [0-9]+\r\n$")));
  // Nothing is erased separately for a duplicate; the moves themselves empty the inbound.
  EXPECT_FALSE(Exists("IN/FILE.ZIP"));
  EXPECT_FALSE(Exists("IN/BAD1.TIC"));
  EXPECT_EQ(run_.status.counters().duplicates, 1);
  // Duplicates have a counter of their own and do not add to the bad ones.
  EXPECT_EQ(run_.status.counters().bad, 0);
  EXPECT_EQ(reasons_, std::vector<std::string>{"Duplicate file FILE.ZIP"});
  ASSERT_EQ(run_.bad_tics.size(), 1u);
  EXPECT_EQ(run_.bad_tics[0].back(), "#D01: Dupefile (9:999/58.0)");
  EXPECT_TRUE(log_.Has("!Duplicate file FILE.ZIP. Tic moved to DupeDir.")) << log_.All();
}

}  // namespace
}  // namespace tessera::toss
