// case_commands_test.cc -- @upcase@, @locase@, @upcasech@ and @locasech@.
#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::CommandCase;

class CaseCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CaseCommandTest, SetsTheValue) {
  EXPECT_EQ(testing::ValueAfter(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseCommandTest,
    ::testing::Values(CommandCase{"", "@upcase@ @x@ hello World", "HELLO WORLD"},
                      CommandCase{"", "@upcase@ @x@ @y@", "WHY"},
                      CommandCase{"", "@locase@ @x@ MiXeD \x80\x90\xF0", "mixed \xA0\xE0\xF1"},
                      CommandCase{"", "@upcase@ @x@ \xA0\xE0\xF1", "\x80\x90\xF0"},
                      CommandCase{"hello", "@upcasech@ @x@ 1", "Hello"},
                      CommandCase{"hello", "@upcasech@ @x@ 5", "hellO"},
                      CommandCase{"hello", "@upcasech@ @x@ 0", "hello"},
                      CommandCase{"hello", "@upcasech@ @x@ 6", "hello"},
                      CommandCase{"HELLO", "@locasech@ @x@ @n@", "HELLo"},
                      CommandCase{"hello", "@upcasech@ @none@ 1", "hello"}));

TEST(CaseCommandCreateTest, UpCaseCreatesItsTarget) {
  MacroEngine engine(testing::kFixedTime);
  engine.ProcessLine("@upcase@ @new@ abc");
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@NEW@")), "ABC");
  engine.ProcessLine("@upcasech@ @other@ 1");
  EXPECT_EQ(engine.FindMacro("@other@"), nullptr);
}

}  // namespace
}  // namespace tessera::templates
