// text_commands_test.cc -- @assign@, @destroy@, @addb@, @addf@, @copy@, @replace@,
// @mreplace@ and @fillchar@.
#include <string>

#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::CommandCase;
using testing::kAbsent;
using testing::ValueAfter;

class TextCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(TextCommandTest, SetsTheValue) { EXPECT_EQ(ValueAfter(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Assign, TextCommandTest,
    ::testing::Values(CommandCase{"", "@assign@ @x@ hello", "hello"},
                      CommandCase{"", "@assign@ @x@ @y@", "why"},
                      CommandCase{"", "@assign@ @x@ hello world", ""},  // world names nothing
                      CommandCase{"", "@assign@ @x@ hello @y@", ""},  // "why" names nothing
                      CommandCase{"", "@assign@  @x@ hello", ""},  // two blanks shift the rest
                      CommandCase{"", "@assign@ @x@ @y@ @length@", "0"},
                      CommandCase{"", "@assign@ @x@ hello @length@", "0"},
                      CommandCase{"", "@assign@ @x@ hello_@length@", "14"},
                      CommandCase{"", "@assign@ @x@ hello @LENGTH@", ""}));

INSTANTIATE_TEST_SUITE_P(
    DestroyAndJoin, TextCommandTest,
    ::testing::Values(CommandCase{"v", "@destroy@ @x@", kAbsent},
                      CommandCase{"v", "@addf@ @x@ more  text", "vmore  text"},
                      CommandCase{"v", "@addb@ @x@ @y@ ", "@y@ v"},  // taken literally
                      CommandCase{"v", "@addf@ @x@", "v"},
                      CommandCase{"v", "@addf@ @none@ x", "v"}));

INSTANTIATE_TEST_SUITE_P(
    Copy, TextCommandTest,
    ::testing::Values(CommandCase{"abcdef", "@copy@ @x@ 2 3", "bcd"},
                      CommandCase{"abcdef", "@copy@ @x@ 0 2", "ab"},
                      CommandCase{"abcdef", "@copy@ @x@ 5 9", "ef"},
                      CommandCase{"abcdef", "@copy@ @x@ 7 1", ""},
                      CommandCase{"abcdef", "@copy@ @x@ 2 -4", ""},
                      CommandCase{"abcdef", "@copy@ @x@ 2 x", ""},
                      CommandCase{"<@y@>", "@copy@ @x@ 2 @n@", "why>"}));

INSTANTIATE_TEST_SUITE_P(
    Replace, TextCommandTest,
    ::testing::Values(CommandCase{"a-b-c", "@replace@ @x@ - +", "a+b-c"},
                      CommandCase{"a-b-c", "@mreplace@ @x@ - +", "a+b+c"},
                      CommandCase{"a-b-c", "@replace@ @x@ B +", "a-b-c"},  // case-sensitive
                      CommandCase{"say why", "@replace@ @x@ @y@ what", "say what"},
                      CommandCase{"aabb", "@mreplace@ @x@ ab @nothing@", ""},  // from the start again
                      CommandCase{"abc", "@mreplace@ @x@ @nothing@ z", "abc"},
                      CommandCase{"abc", "@replace@ @x@ @nothing@ z", "abc"}));

INSTANTIATE_TEST_SUITE_P(
    FillChar, TextCommandTest,
    ::testing::Values(CommandCase{"v", "@fillchar@ @x@ #196 10", "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
                      CommandCase{"v", "@fillchar@ @x@ #7 3", "   "},
                      CommandCase{"v", "@fillchar@ @x@ #45 @n@", "-----"},
                      CommandCase{"v", "@fillchar@ @x@ #45 0", ""},
                      CommandCase{"v", "@fillchar@ @x@ #45 -4", ""},
                      CommandCase{"v", "@fillchar@ @x@ #x 3", "v"},
                      CommandCase{"v", "@fillchar@ @x@ #45 three", "v"},
                      CommandCase{"v", "@fillchar@ @x@ #300 2", "  "}));

TEST(TextCommandLimitsTest, ReplacingWithTextThatHoldsTheFindEnds) {
  EXPECT_EQ(ValueAfter({"a", "@mreplace@ @x@ a aa", ""}), std::string(255, 'a'));
  EXPECT_EQ(ValueAfter({"v", "@fillchar@ @x@ #45 999", ""}), std::string(255, '-'));
}

TEST(TextCommandLimitsTest, AnExpansionThatRemovesTheTargetLeavesNothingBehind) {
  // The target's value is a command line, built by the template, that destroys the target
  // while @copy@ expands it.
  MacroEngine engine(testing::kFixedTime);
  testing::OutputLines(engine,
                       {"@assign@ @x@ @nothing@", "@addf@ @x@ @destroy@ @x@", "@copy@ @x@ 1 3"});
  EXPECT_EQ(engine.FindMacro("@x@"), nullptr);
}

}  // namespace
}  // namespace tessera::templates
