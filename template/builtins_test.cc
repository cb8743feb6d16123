// builtins_test.cc -- the built-in macros: order, classes, banner and clock variables.
#include "template/builtins.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::kFixedTime;

TEST(BuiltinsTest, FortyMacrosInTheirFixedOrderAndClasses) {
  const std::vector<std::string> variables = {"@STENCIL@", "@NOTHING@", "@HOUR@", "@MIN@",
                                              "@SEC@",     "@DAY@",     "@MONTH@", "@YEAR@",
                                              "@DATE@",    "@DOW@",     "@SHORTDOW@"};
  const std::vector<std::string> order = {
      "@STENCIL@", "@NOTHING@", "@ASSIGN@",    "@DESTROY@",   "@ADDB@",   "@ADDF@",
      "@ADD@",     "@RPAD@",    "@RPADCH@",    "@LPAD@",      "@LPADCH@", "@COPY@",
      "@PADCH@",   "@PAD@",     "@SCALE@",     "@NUMFORMAT@", "@CONVSIZE@", "@CONVNUM@",
      "@LENGTH@",  "@REPLACE@", "@MREPLACE@",  "@IF@",        "@END@",    "@EXIT@",
      "@FILLCHAR@", "@HOUR@",   "@MIN@",       "@SEC@",       "@DAY@",    "@MONTH@",
      "@YEAR@",    "@DATE@",    "@DOW@",       "@SHORTDOW@",  "@UPCASE@", "@UPCASECH@",
      "@LOCASE@",  "@LOCASECH@", "@RANDOMIZE@", "@RANDOM@"};
  MacroEngine engine(kFixedTime);
  ASSERT_EQ(engine.EntryCount(), 40);
  for (int i = 1; i <= 40; ++i) {
    const MacroEntry* entry = engine.EntryAt(i);
    const std::string& name = order[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(entry->name, name);
    const bool variable = std::find(variables.begin(), variables.end(), name) != variables.end();
    if (name == "@LENGTH@") {
      EXPECT_EQ(entry->macro_class, MacroClass::kVariable);
      EXPECT_TRUE(entry->is_command);
    } else if (variable) {
      EXPECT_EQ(entry->macro_class, MacroClass::kVariable) << name;
      EXPECT_FALSE(entry->is_command) << name;
    } else {
      EXPECT_EQ(entry->macro_class, MacroClass::kCommand) << name;
      EXPECT_NE(entry->handler, nullptr) << name;
    }
  }
}

TEST(BuiltinsTest, ClockVariablesHoldTheMomentOfConstruction) {
  MacroEngine engine(kFixedTime);
  EXPECT_EQ(engine.ProcessLine("@hour@:@min@:@sec@ @day@/@month@/@year@ @date@ @dow@ @shortdow@"),
            "16:42:05 01/03/2000 01.03.2000 Wednesday Wed");
  EXPECT_EQ(engine.ProcessLine("[@stencil@][@nothing@]"), "[Stencil Engine v1.95b][]");

  platform::LocalTime ninth = kFixedTime;
  ninth.day = 9;
  ninth.hour = 7;
  MacroEngine later(ninth);
  EXPECT_EQ(later.ProcessLine("@date@ @hour@ @dow@"), "09.03.2000 07 Thursday");
}

TEST(BuiltinsTest, DestroyRemovesBuiltInCommandsToo) {
  MacroEngine engine(kFixedTime);
  engine.ProcessLine("@destroy@ @if@");
  EXPECT_EQ(engine.ProcessLine("@if@ a = b"), "@if@ a = b");
  EXPECT_FALSE(engine.SkipFlag());
}

}  // namespace
}  // namespace tessera::templates
