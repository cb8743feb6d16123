// outside_text_test.cc -- values set by clients are data: they never run a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "template/macro_engine.h"
#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::kFixedTime;
using testing::OutputLines;

// A client's value (a TIC's description) given to a template command.
struct OutsideCase {
  const char* value;     // of @d@, set by the client
  const char* line;      // the template's command line
  const char* target;    // the variable the line changes
  const char* expected;  // its value afterwards
};

void PrintTo(const OutsideCase& c, std::ostream* out) {
  *out << '"' << c.value << "\" / " << c.line;
}

class OutsideValueTest : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideValueTest, IsShapedAndSubstitutedButNeverRun) {
  const OutsideCase& c = GetParam();
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@file@", "A.ZIP");
  engine.SetVariable("@d@", c.value);
  engine.ProcessLine(c.line);
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro(c.target)), c.expected);
  EXPECT_FALSE(engine.Conditions().ExitRequested());
  EXPECT_EQ(engine.ProcessLine("still output"), "still output");
  EXPECT_FALSE(engine.SkipFlag());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideValueTest,
    ::testing::Values(OutsideCase{"@exit@ now", "@rpad@ @d@ 12", "@d@", "@exit@ now  "},
                      OutsideCase{"@if@ 1 = 2", "@rpad@ @d@ 12", "@d@", "@if@ 1 = 2  "},
                      OutsideCase{"@exit@ now", "@lpad@ @d@ 12", "@d@", "  @exit@ now"},
                      OutsideCase{"@if@ 1 = 2", "@pad@ @d@ 12", "@d@", " @if@ 1 = 2 "},
                      OutsideCase{"@exit@ now", "@padch@ @d@ 12 -", "@d@", "-@exit@ now-"},
                      OutsideCase{"@if@ 1 = 2", "@rpadch@ @d@ 12 .", "@d@", "@if@ 1 = 2.."},
                      OutsideCase{"@exit@ now", "@copy@ @d@ 1 6", "@d@", "@exit@"},
                      OutsideCase{"@if@ 1 = 2", "@copy@ @d@ 6 5", "@d@", "1 = 2"},
                      OutsideCase{"@destroy@ @d@", "@copy@ @d@ 1 9", "@d@", "@destroy@"},
                      // The value's own names are still substituted.
                      OutsideCase{"@if@ @file@", "@rpad@ @d@ 12", "@d@", "@if@ A.ZIP  "},
                      OutsideCase{"@assign@ @file@ x", "@copy@ @d@ 1 99", "@d@",
                                  "@assign@ A.ZIP x"},
                      // @assign@ expands a value with a blank and takes the variable
                      // named by the second word of the result (none here).
                      OutsideCase{"@exit@ @file@", "@assign@ @x@ @d@", "@x@", ""},
                      OutsideCase{"@if@ 1 = 2", "@assign@ @x@ @d@", "@x@", ""}));

TEST(OutsideTextTest, StaysDataThroughTheTemplatesOwnCommands) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@d@", "@exit@ now");
  // Copied, upper-cased, put in by replacement or expansion, or joined to the template's own
  // text: whatever holds the outside text runs nothing.
  EXPECT_EQ(OutputLines(engine,
                        {"@upcase@ @x@ @d@", "@rpad@ @x@ 12", "[@x@]", "@assign@ @x@ X",
                         "@replace@ @x@ X @d@", "@lpad@ @x@ 12", "[@x@]", "@assign@ @x@ @nothing@",
                         "@addf@ @x@ @d@", "@rpad@ @x@ 12", "@copy@ @x@ 1 12", "[@x@]",
                         "@addb@ @d@ @if@ 1 = 2 ", "@pad@ @d@ 24", "[@d@]"}),
            (std::vector<std::string>{"[@EXIT@ NOW  ]", "[  @exit@ now]", "[@exit@ now  ]",
                                      "[ @if@ 1 = 2 @exit@ now  ]"}));
  EXPECT_FALSE(engine.Conditions().ExitRequested());
}

TEST(OutsideTextTest, TextTheTemplateBuiltItselfStillRuns) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@d@", "data");
  EXPECT_EQ(OutputLines(engine, {"@assign@ @c@ @nothing@", "@addf@ @c@ @if@ @d@ = data",
                                 "@rpad@ @c@ 3", "inside a true condition", "@end@",
                                 "@assign@ @c@ @nothing@", "@addf@ @c@ @if@ 1 = 2",
                                 "@copy@ @c@ 1 3", "hidden", "@end@", "@assign@ @c@ @nothing@",
                                 "@addf@ @c@ @exit@ now", "@lpad@ @c@ 3", "after"}),
            (std::vector<std::string>{"inside a true condition", "after"}));
  EXPECT_TRUE(engine.Conditions().ExitRequested());
}

}  // namespace
}  // namespace tessera::templates
