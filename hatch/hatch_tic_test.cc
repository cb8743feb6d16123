// hatch_tic_test.cc -- the lines of a hatched file's TIC, in their order.
#include "hatch/hatch_tic.h"

#include <gtest/gtest.h>

#include "toss/toss_pipeline_test_support.h"

namespace tessera::hatch {
namespace {

using toss::testing::Address;

class HatchTicTest : public toss::testing::PipelineFixture {
 protected:
  HatchTicTest() { fido_->description = support::CopyText("Fido files"); }
  ~HatchTicTest() override { std::free(fido_->description); }
};

TEST_F(HatchTicTest, EveryLineInItsOrderFromTheHatchAddress) {
  const HatchedFile file{"A.ZIP", 1234, "0A1B2C3D", "New files", {"First line", "Second"}};
  const std::vector<std::string> expected = {"Area FIDO.FILES",
                                             "Areadesc Fido files",
                                             "Origin 9:999/10.0",
                                             "From 9:999/10.0",
                                             "Destination 9:999/10.0, SysOp",
                                             "File A.ZIP",
                                             "Size 1234",
                                             "Desc New files",
                                             "LDesc First line",
                                             "LDesc Second",
                                             "Crc 0A1B2C3D",
                                             "Created by Tessera/W32 v1.00 alpha 14",
                                             "Seenby 9:999/10"};
  EXPECT_EQ(HatchTicLines(setup_, *fido_, Address("9:999/10"), file), expected);
}

TEST_F(HatchTicTest, APointHatchAddressKeepsItsPointInSeenbyAndIgnoresLdescGivesDesc) {
  setup_.ignores = toss::kIgnoreLdesc;
  const HatchedFile file{"A.ZIP", 5, "00000000", "Text", {"Long"}};
  const std::vector<std::string> lines =
      HatchTicLines(setup_, *fido_, Address("2:5020/10.5"), file);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[2], "Origin 2:5020/10.5");
  EXPECT_EQ(lines[8], "Desc Long");
  EXPECT_EQ(lines.back(), "Seenby 2:5020/10.5");
}

}  // namespace
}  // namespace tessera::hatch
