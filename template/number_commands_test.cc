// number_commands_test.cc -- @scale@, @numformat@, @convsize@, @convnum@ and @random@.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "template/numbers.h"
#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::CommandCase;
using testing::kFixedTime;
using testing::ValueAfter;

class NumberCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(NumberCommandTest, SetsTheValue) { EXPECT_EQ(ValueAfter(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Scale, NumberCommandTest,
    ::testing::Values(CommandCase{"", "@scale@ @x@ 5 10 40", "20"},
                      CommandCase{"", "@scale@ @x@ 5 0 40", "200"},
                      CommandCase{"", "@scale@ @x@ 5 10 0", "1"},  // 0.5 rounds away from zero
                      CommandCase{"", "@scale@ @x@ -5 10 1", "-1"},
                      CommandCase{"", "@scale@ @x@ 1 3 1", "0"},
                      CommandCase{"", "@scale@ @x@ 2 3 1", "1"},
                      CommandCase{"", "@scale@ @x@ @n@ 2 3", "8"}));

INSTANTIATE_TEST_SUITE_P(
    Format, NumberCommandTest,
    ::testing::Values(CommandCase{"999", "@numformat@ @x@", "999"},
                      CommandCase{"1000", "@numformat@ @x@", "1,000"},
                      CommandCase{"-1000", "@numformat@ @x@", "-1,000"},
                      CommandCase{"-1234567", "@numformat@ @x@", "-1,234,567"},
                      CommandCase{"many", "@numformat@ @x@", "-1"},
                      CommandCase{"123456789", "@convsize@ @x@ 8", "117Mb"},
                      CommandCase{"123456789", "@convsize@ @x@ 11", "123,456,789"},
                      CommandCase{"123456789", "@convsize@ @x@ 9", "120,563Kb"},
                      CommandCase{"2147483647", "@convsize@ @x@ 1", "1Gb"},
                      CommandCase{"123", "@convnum@ @x@", "123"},
                      CommandCase{"1234", "@convnum@ @x@", "1.234"},
                      CommandCase{"1234567", "@convnum@ @x@", "1.234.567"},
                      CommandCase{"-1234", "@convnum@ @x@", "-1.234"},
                      CommandCase{"-123", "@convnum@ @x@", "-123"}));

INSTANTIATE_TEST_SUITE_P(
    Random, NumberCommandTest,
    ::testing::Values(CommandCase{"v", "@random@ @x@ 1", "0"},
                      CommandCase{"v", "@random@ @x@ 0", "0"},
                      CommandCase{"v", "@random@ @x@ -7", "0"}));

TEST(RandomTest, StaysBelowTheLimitAndRunsWhileSuppressed) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@r@", "");
  for (int i = 0; i < 50; ++i) {
    engine.ProcessLine("@random@ @r@ 6");
    const int32_t value = ReadNumber(MacroEngine::GetValue(engine.FindMacro("@r@")));
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 6);
  }
  // @randomize@ runs inside a false block; @random@ does not.
  engine.ProcessLine("@if@ a = b");
  engine.SetVariable("@r@", "kept");
  engine.ProcessLine("@randomize@");
  engine.ProcessLine("@random@ @r@ 6");
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@r@")), "kept");
}

struct NumberText {
  const char* text;
  std::optional<int32_t> value;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberText> {};

TEST_P(ParseNumberTest, ReadsSigned32BitDecimals) {
  EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTest,
    ::testing::Values(NumberText{"42", 42}, NumberText{"  -7", -7}, NumberText{"+3", 3},
                      NumberText{"2147483647", 2147483647},
                      NumberText{"-2147483648", -2147483647 - 1},
                      NumberText{"2147483648", std::nullopt}, NumberText{"", std::nullopt},
                      NumberText{"-", std::nullopt}, NumberText{"12 ", std::nullopt},
                      NumberText{"1x", std::nullopt}));

}  // namespace
}  // namespace tessera::templates
