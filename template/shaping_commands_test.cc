// shaping_commands_test.cc -- @rpad@, @lpad@, @pad@ and their "ch" forms.
#include <string>

#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::CommandCase;
using testing::ValueAfter;

class ShapingTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ShapingTest, FitsTheValue) { EXPECT_EQ(ValueAfter(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapingTest,
    ::testing::Values(CommandCase{"abcdefg", "@rpad@ @x@ 5", "abcde"},
                      CommandCase{"ab", "@rpad@ @x@ 5", "ab   "},
                      CommandCase{"ab", "@rpad@ @x@ @n@", "ab   "},  // the width is expanded
                      CommandCase{"ab", "@rpad@ @x@ 0", ""},
                      CommandCase{"ab", "@lpad@ @x@ 5", "   ab"},
                      CommandCase{"abcdefg", "@lpad@ @x@ 5", "abcde"},
                      CommandCase{"ab", "@rpadch@ @x@ 4 -", "ab--"},
                      CommandCase{"ab", "@lpadch@ @x@ 4 *=", "**ab"},
                      CommandCase{"ab", "@lpadch@ @x@ 4 @y@", "wwab"},
                      CommandCase{"ab", "@pad@ @x@ 6", "  ab  "},
                      CommandCase{"abc", "@pad@ @x@ 6", " abc  "},
                      CommandCase{"abcdefg", "@pad@ @x@ 3", "abc"},
                      CommandCase{"ab", "@padch@ @x@ 5 .", ".ab.."},
                      CommandCase{"[@y@]", "@rpad@ @x@ 4", "[why"},  // value expanded first
                      CommandCase{"ab", "@rpad@ @none@ 5", "ab"}));

TEST(ShapingWidthTest, TheFillWidthIsTheLowByteOfTheNumber) {
  EXPECT_EQ(ValueAfter({"ab", "@rpad@ @x@ wide", ""}), std::string(255, ' '));
  EXPECT_EQ(ValueAfter({"ab", "@rpad@ @x@ -3", ""}), std::string(253, ' '));
  // 300 keeps 300 characters (all of them) and fills up to 44.
  EXPECT_EQ(ValueAfter({"ab", "@rpad@ @x@ 300", ""}), "ab" + std::string(42, ' '));
}

TEST(ShapingWidthTest, AMissingFillCharacterIsCharacterZero) {
  EXPECT_EQ(ValueAfter({"ab", "@rpadch@ @x@ 3", ""}), std::string("ab\0", 3));
}

}  // namespace
}  // namespace tessera::templates
