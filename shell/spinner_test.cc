// spinner_test.cc -- the spinner's frame order.
#include "shell/spinner.h"

#include <gtest/gtest.h>

namespace tessera::shell {
namespace {

TEST(SpinnerTest, TenFramesInTurnThenTheFirstAgain) {
  const std::string_view expected[] = {"|...]", "/...]",  "./..]",  "../.]",  ".../]", "...|]",
                                       "...\\]", "..\\.]", ".\\..]", "\\...]", "|...]"};
  for (uint32_t call = 0; call < 11; ++call) EXPECT_EQ(SpinnerFrame(call), expected[call]) << call;
}

}  // namespace
}  // namespace tessera::shell
