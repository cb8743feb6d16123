// hatch_target_test.cc -- the checks before a hatch, in their order, with their texts.
#include "hatch/hatch_target.h"

#include <gtest/gtest.h>

#include "hatch/exit_codes.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::hatch {
namespace {

// FIDO.FILES with 9:999/58 (its root link), 1 and 59; links 9:999/58, 1 and 59.
using CheckTargetTest = toss::testing::PipelineFixture;

TEST_F(CheckTargetTest, EachCheckInItsOrderWithItsTextAndCode) {
  // NOBODY has no subscription at all. STRANGER's first address, 9:999/77, is not among the links
  // although its second one is, which shows that only the first counts.
  AddFileecho("NOBODY", dir_ / "NOBODY", {});
  AddFileecho("STRANGER", dir_ / "STRANGER", {"9:999/77", "9:999/1"});
  struct Case {
    HatchOptions options;
    const char* failure;
    int exit_code;
  };
  // The first case lacks both mask and area and must report the mask, which fixes the order of
  // these two checks.
  const Case cases[] = {
      {{"", "", "", false, false}, "Unable find files for hatch!", kExitUsage},
      {{"", "FIDO.FILES", "", false, false}, "Unable find files for hatch!", kExitUsage},
      {{"/in/A.ZIP", "", "", false, false}, "Unable find area for hatch!", kExitUsage},
      {{"/in/A.ZIP", "fido.filez", "", false, false},
       "Unable find fileecho fido.filez",
       kExitNoFileecho},
      {{"/in/A.ZIP", "Nobody", "", false, false},
       "Unable find in Nobody root link (uplink)",
       kExitNoFileecho},
      {{"/in/A.ZIP", "stranger", "", false, false},
       "Unable find in stranger root link (uplink)",
       kExitNoFileecho},
  };
  for (const Case& c : cases) {
    const TargetCheck check = CheckTarget(setup_, c.options);
    // The texts repeat the area as typed, "Nobody" and not the stored "NOBODY".
    EXPECT_EQ(check.failure, c.failure) << c.options.area;
    EXPECT_EQ(check.exit_code, c.exit_code) << c.failure;
    // Holds for the root link cases too: the fileecho was found there, yet a failed check gives
    // out no part of the target.
    EXPECT_EQ(check.target.fileecho, nullptr) << c.failure;
  }
}

TEST_F(CheckTargetTest, TheFileechoInAnyLetterCaseWithItsFirstLinkAsRoot) {
  const TargetCheck check = CheckTarget(setup_, {"/in/A.ZIP", "Fido.Files", "", false, false});
  EXPECT_EQ(check.failure, "");
  // Compares pointers, so it must be the fixture's own record and not just one of the same name.
  EXPECT_EQ(check.target.fileecho, fido_);
  // ASSERT, because the next line reads through this pointer.
  ASSERT_NE(check.target.root, nullptr);
  // The point is printed even when it is zero, hence ".0" after 9:999/58.
  EXPECT_EQ(support::PrintAddress(*check.target.root->address), "9:999/58.0");
}

}  // namespace
}  // namespace tessera::hatch
