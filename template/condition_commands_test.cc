// condition_commands_test.cc -- @if@ operators, nesting, @end@ and @exit@.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "template/macro_engine.h"
#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::kFixedTime;
using testing::OutputLines;

struct ConditionCase {
  const char* condition;  // the whole @if@ line
  bool expected;
};

class IfTest : public ::testing::TestWithParam<ConditionCase> {};

// Variables: @ten@ = 10, @abc@ = abc, @xaby@ = xaby, @xAby@ given as @mixed@, @pad@ = " ab ",
// @ab@ = ab, @empty@ = empty text, @short@ = "Y ".
TEST_P(IfTest, DecidesWhetherTheBlockIsOutput) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@ten@", "10");
  engine.SetVariable("@abc@", "abc");
  engine.SetVariable("@xaby@", "xaby");
  engine.SetVariable("@mixed@", "xAby");
  engine.SetVariable("@pad@", " ab ");
  engine.SetVariable("@ab@", "ab");
  engine.SetVariable("@empty@", "");
  engine.SetVariable("@short@", "Y ");
  const std::vector<std::string> output =
      OutputLines(engine, {GetParam().condition, "inside", "@end@", "after"});
  const std::vector<std::string> expected =
      GetParam().expected ? std::vector<std::string>{"inside", "after"}
                          : std::vector<std::string>{"after"};
  EXPECT_EQ(output, expected) << GetParam().condition;
}

INSTANTIATE_TEST_SUITE_P(
    Nil, IfTest,
    ::testing::Values(ConditionCase{"@if@ @undefined@ = NIL", true},
                      ConditionCase{"@if@ @undefined@ <> NIL", false},
                      ConditionCase{"@if@ @empty@ = nil", false},  // defined, though empty
                      ConditionCase{"@if@ @empty@ <> NIL", true},
                      ConditionCase{"@if@ @undefined@ > NIL", false},
                      ConditionCase{"@if@ @length@ <> NIL", true}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, IfTest,
    ::testing::Values(ConditionCase{"@if@ @ten@ > 9", true},
                      ConditionCase{"@if@ @abc@ > 9", false},  // reads -1
                      ConditionCase{"@if@ @abc@ < 9", true},
                      ConditionCase{"@if@ @ten@ = 10", true},
                      ConditionCase{"@if@ @ten@ <> 10", false},
                      ConditionCase{"@if@ @ten@ <= 10", true},
                      ConditionCase{"@if@ @ten@ >= 11", false},
                      ConditionCase{"@if@ -5 < -4", true},
                      ConditionCase{"@if@ @ten@ ~ 10", false},
                      ConditionCase{"@if@ @ten@ = @ten@", true},  // right operand looked up
                      ConditionCase{"@if@ @ten@ pos 1", true},    // numeric POS is a substring test
                      ConditionCase{"@if@ @ten@ UNPOS 2", true}));

INSTANTIATE_TEST_SUITE_P(
    Texts, IfTest,
    ::testing::Values(ConditionCase{"@if@ @abc@ = abc", true},
                      ConditionCase{"@if@ @abc@ = \"abc\"", true},
                      ConditionCase{"@if@ @abc@ = ABC", false},  // case-sensitive
                      ConditionCase{"@if@ @abc@ <> abd", true},
                      ConditionCase{"@if@ @pad@ = ab", true},  // both sides trimmed
                      ConditionCase{"@if@ @short@ = Y", true},  // short texts trimmed too
                      ConditionCase{"@if@ @short@ <> Y", false},
                      ConditionCase{"@if@ @abc@ > abc", false},
                      ConditionCase{"@if@ @xaby@ POS ab", true},
                      ConditionCase{"@if@ @mixed@ POS ab", false},
                      ConditionCase{"@if@ @mixed@ UNPOS ab", true},
                      ConditionCase{"@if@ @xaby@ pos \"ab\"", true},
                      ConditionCase{"@if@ @xaby@ POS @ab@", true},
                      ConditionCase{"@if@ @xaby@ POS @empty@", false},  // empty occurs nowhere
                      ConditionCase{"@if@ -1 = -1", true}));             // -1 compares as text

INSTANTIATE_TEST_SUITE_P(
    Codes, IfTest,
    ::testing::Values(ConditionCase{"@if@ A = #65", true},
                      ConditionCase{"@if@ B = #65", false},
                      ConditionCase{"@if@ \xFF = #300", true},    // above 255 counts as 255
                      ConditionCase{"@if@ \xFF = #zz", true},     // not a number: 255
                      ConditionCase{"@if@ \xFE = #-2", true}));  // low byte

TEST(ConditionNestingTest, AFalseOuterBlockSuppressesEverythingInside) {
  MacroEngine engine(kFixedTime);
  EXPECT_EQ(OutputLines(engine, {"before", "@if@ a = b", "one", "@if@ a = a", "two", "@end@",
                                 "three", "@end@", "after", "@end@", "last"}),
            (std::vector<std::string>{"before", "after", "last"}));
  EXPECT_EQ(engine.Conditions().OpenLevels(), 0);
  EXPECT_TRUE(engine.Conditions().Active());
}

TEST(ConditionNestingTest, InnerFalseBlockReturnsToTheOuterTrueOne) {
  MacroEngine engine(kFixedTime);
  EXPECT_EQ(OutputLines(engine, {"@if@ a = a", "one", "@if@ a = b", "two", "@end@", "three",
                                 "@end@", "four"}),
            (std::vector<std::string>{"one", "three", "four"}));
}

TEST(ConditionNestingTest, CommandsDoNothingInsideAFalseBlock) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@x@", "old");
  OutputLines(engine, {"@if@ a = b", "@assign@ @x@ new", "@exit@", "@end@"});
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@x@")), "old");
  EXPECT_FALSE(engine.Conditions().ExitRequested());
  engine.ProcessLine("@exit@");
  EXPECT_TRUE(engine.Conditions().ExitRequested());
}

}  // namespace
}  // namespace tessera::templates
