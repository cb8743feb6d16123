// missing_file_test.cc -- names binkd gives files it already has, and waiting for a file.
#include "toss/missing_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

// Tests the name rule on a table of pairs, then the search and the waiting on real files in the
// fixture's inbound. The waiting test sets the TIC's file time back instead of letting time pass.
TEST(MissingFileTest, RenamedSiblings) {
  // Among the refusals, 0UP.ZIP has letters after the first difference, and DUPZIP0 is as long as
  // DUP.ZIP but has no extension. A.B.ZIP is split at its last dot, so its base name is A.B.
  const struct {
    const char* file;
    const char* candidate;
    bool sibling;
  } cases[] = {
      {"DUP.ZIP", "DU0.ZIP", true},   {"DUP.ZIP", "du1.zip", true},  {"DUP.ZIP", "D10.ZIP", true},
      {"DUP1.ZIP", "DUP0.ZIP", true}, {"README", "READM7", true},    {"DUP.ZIP", "DUP.ZIP", false},
      {"DUP.ZIP", "DUPE.ZIP", false}, {"DUP.ZIP", "DU0.ARJ", false}, {"DUP.ZIP", "DX0.ZIP", false},
      {"DUP.ZIP", "0UP.ZIP", false},  {"DUP.ZIP", "DUPZIP0", false}, {"A.B.ZIP", "A.0.ZIP", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsRenamedSibling(c.file, c.candidate), c.sibling) << c.file << " " << c.candidate;
  }
}

class FindRenamedTest : public testing::PipelineFixture {};

TEST_F(FindRenamedTest, OnlyASiblingOfTheSizeAndCrcThatNoTicClaims) {
  // All three names are siblings of DUP.ZIP and 5 bytes long. DU0.ZIP fails by its CRC alone, and
  // only the claimed names decide between the other two.
  Inbound("DU0.ZIP", "other");
  Inbound("DU1.ZIP", "hello");
  Inbound("DU2.ZIP", "hello");
  const std::string crc = testing::CrcOf("hello");
  EXPECT_EQ(FindRenamedFile(setup_, "DUP.ZIP", 5, crc, {"DU1.ZIP"}), "DU2.ZIP");
  EXPECT_EQ(FindRenamedFile(setup_, "DUP.ZIP", 5, crc, {"DU1.ZIP", "DU2.ZIP"}), "");
  // The CRC is right here, so the size alone must refuse.
  EXPECT_EQ(FindRenamedFile(setup_, "DUP.ZIP", 6, crc, {}), "");
}

TEST_F(FindRenamedTest, WaitingCountsWholeDaysOfTheTicsAge) {
  Inbound("A.TIC", "");
  const std::string tic = inbound_ + "/A.TIC";
  EXPECT_FALSE(StillWaiting(setup_, "A.TIC"));  // MAXWAITFILE 0
  setup_.max_wait_file = 1;
  EXPECT_TRUE(StillWaiting(setup_, "A.TIC"));
  std::filesystem::last_write_time(
      tic, std::filesystem::file_time_type::clock::now() - std::chrono::hours(23));
  EXPECT_TRUE(StillWaiting(setup_, "A.TIC"));
  std::filesystem::last_write_time(
      tic, std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
  EXPECT_FALSE(StillWaiting(setup_, "A.TIC"));
}

}  // namespace
}  // namespace tessera::toss
