// resources_test.cc -- free-space limits and the heap status lines.
#include "shell/resources.h"

#include <gtest/gtest.h>

namespace tessera::shell {
namespace {

TEST(SpaceTooSmallTest, EqualToTheMinimumIsTooSmall) {
  EXPECT_TRUE(SpaceTooSmall(int64_t{100}, 100));
  EXPECT_FALSE(SpaceTooSmall(int64_t{101}, 100));
  EXPECT_FALSE(SpaceTooSmall(int64_t{0}, -1));  // a MAXFREEWORK that is not a number
  // One byte above the fileecho minimum is enough.
  EXPECT_FALSE(SpaceTooSmall((100.0 * 1024 + 1) / 1024.0, 100));
  EXPECT_TRUE(SpaceTooSmall(100.0, 100));
}

TEST(FreeSpaceTest, AMissingDirectoryCountsOnTheFileSystemThatWouldHoldIt) {
  // A failed query must not read as a full disk (which stops the run with 251).
  EXPECT_GT(FreeKilobytes("/no/such/tessera/directory"), 0);
  EXPECT_GT(FreeKilobytesExact("/no/such/tessera/directory"), 0.0);
  EXPECT_GT(FreeKilobytes("no-such-relative-directory"), 0);
  EXPECT_GT(FreeKilobytes(nullptr), 0);
}

TEST(HeapStatusLinesTest, PercentagesAndAllFree) {
  EXPECT_EQ(HeapStatusLines(0, 1000000),
            (std::vector<std::string>{"Heap Status:", "100% system free", "100% program free",
                                      "100% total free", "All Done ... and all free!"}));
  EXPECT_EQ(HeapStatusLines(250, 1000),
            (std::vector<std::string>{"Heap Status:", "100% system free", "75% program free",
                                      "75% total free"}));
}

}  // namespace
}  // namespace tessera::shell
