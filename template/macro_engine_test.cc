// macro_engine_test.cc -- the macro table, substitution passes and command lines.
#include "template/macro_engine.h"

#include <string>

#include <gtest/gtest.h>

#include "template/test_support.h"

namespace tessera::templates {
namespace {

using testing::kFixedTime;
using testing::OutputLines;

TEST(MacroTableTest, NamesAreTrimmedUpperCaseAndUniqueAcrossClasses) {
  MacroEngine engine(kFixedTime);
  const int builtins = engine.EntryCount();
  engine.SetVariable("  @Area@ ", "A");
  engine.SetVariable("@AREA@", "B");
  ASSERT_EQ(engine.EntryCount(), builtins + 1);
  EXPECT_EQ(engine.EntryAt(builtins + 1)->name, "@AREA@");
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@area@")), "B");
  EXPECT_EQ(engine.FindMacroOfClass("@area@", MacroClass::kCommand), nullptr);

  // A variable replaces a command of the same name, and the other way round.
  engine.SetVariable("@if@", "no longer a command");
  EXPECT_EQ(engine.FindMacroOfClass("@if@", MacroClass::kCommand), nullptr);
  EXPECT_EQ(engine.ProcessLine("@if@ x"), "no longer a command x");

  engine.RemoveMacro("@AREA@");
  EXPECT_EQ(engine.FindMacro("@area@"), nullptr);
  EXPECT_EQ(MacroEngine::GetValue(nullptr), "");
  MacroEngine::SetValue(nullptr, {"ignored"});
  engine.SetVariable("   ", "nameless");
  EXPECT_EQ(engine.FindMacro(""), nullptr);
}

TEST(MacroTableTest, AOneLetterNameWithABlankKeepsItsLetter) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("a ", "short");
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro(" A")), "short");
}

TEST(MacroTableTest, AValueThatNamesAMacroStoresItsCurrentValue) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@file@", "x.zip");
  engine.SetVariable("@desc@", "@FILE@");
  engine.SetVariable("@file@", "y.zip");
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@desc@")), "x.zip");
}

TEST(MacroTableTest, ValuesAreCutAt255) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@x@", std::string(300, 'a'));
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@x@")).size(), 255u);
}

TEST(ProcessLineTest, ExpandsNamesInValuesInLaterPassesWhicheverCameFirst) {
  for (bool file_first : {true, false}) {
    MacroEngine engine(kFixedTime);
    if (file_first) engine.SetVariable("@file@", "x");
    engine.SetVariable("@desc@", "[@file@]");
    if (!file_first) engine.SetVariable("@file@", "x");
    EXPECT_EQ(engine.ProcessLine("@desc@"), "[x]") << file_first;
  }
}

TEST(ProcessLineTest, CommandLinesAreNeverOutput) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@x@", "value");
  EXPECT_EQ(engine.ProcessLine("   @assign@ @y@ 1"), "");
  EXPECT_TRUE(engine.SkipFlag());
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@y@")), "1");
  // A command name after other text, a misspelt command, a variable and @length@ are text.
  EXPECT_EQ(OutputLines(engine, {"text @if@ @x@", "@iff@ @x@", "@x@ here", "@length@ @x@"}),
            (std::vector<std::string>{"text @if@ value", "@iff@ value", "value here",
                                      "@length@ value"}));
  // Command names match in any letter case.
  EXPECT_EQ(engine.ProcessLine("@ASSIGN@ @y@ 2"), "");
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@y@")), "2");
}

TEST(ProcessLineTest, BuiltInVariablesAreSubstitutedBeforeTheClients) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@mine@", "@nothing@");  // stores the (empty) value of @nothing@
  engine.SetVariable("@pair@", "<@stencil@>");
  EXPECT_EQ(engine.ProcessLine("@mine@@pair@"), "<Stencil Engine v1.95b>");
}

TEST(ProcessLineTest, LongLinesAreCutAt255) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@x@", std::string(200, 'x'));
  const std::string line = engine.ProcessLine("@x@ @x@ @x@");
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(engine.ProcessLine(std::string(400, 'a')).size(), 255u);
}

TEST(ProcessLineTest, AValueContainingItsOwnNameEndsAfterBoundedPasses) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@loop@", "@loop@+");
  const std::string line = engine.ProcessLine("[@loop@]");
  EXPECT_FALSE(engine.SkipFlag());
  EXPECT_EQ(line.substr(0, 7), "[@loop@");
  EXPECT_EQ(line.back(), ']');
  // The engine goes on normally afterwards.
  EXPECT_EQ(engine.ProcessLine("next"), "next");

  // A cycle through two variables ends as well.
  engine.SetVariable("@a@", "(@b@)");
  engine.SetVariable("@b@", "(@a@)");
  EXPECT_FALSE(engine.ProcessLine("@a@").empty());
}

TEST(ProcessLineTest, ExpansionThatRunsItselfEndsAtTheNestingBound) {
  MacroEngine engine(kFixedTime);
  // @assign@ expands a value with a blank; this one is the assignment itself again.
  engine.ProcessLine("@assign@ @self@ @nothing@");
  engine.ProcessLine("@addf@ @self@ @assign@ @out@ @self@");
  ASSERT_EQ(MacroEngine::GetValue(engine.FindMacro("@self@")), "@assign@ @out@ @self@");
  EXPECT_EQ(engine.ProcessLine("@assign@ @out@ @self@"), "");
  EXPECT_EQ(engine.ProcessLine("after"), "after");
}

TEST(ProcessLineTest, ExpandTextKeepsTheSkipFlag) {
  MacroEngine engine(kFixedTime);
  engine.SetVariable("@x@", "1");
  engine.ProcessLine("@assign@ @y@ 2");
  ASSERT_TRUE(engine.SkipFlag());
  EXPECT_EQ(engine.ExpandText({"v=@x@"}).text, "v=1");
  EXPECT_TRUE(engine.SkipFlag());
  engine.ProcessLine("text");
  EXPECT_EQ(engine.ExpandText({"@assign@ @z@ 3"}).text, "");
  EXPECT_FALSE(engine.SkipFlag());
}

TEST(ProcessLineTest, DoneLeavesAnEmptyEngine) {
  MacroEngine engine(kFixedTime);
  engine.Done();
  EXPECT_EQ(engine.EntryCount(), 0);
  EXPECT_EQ(engine.ProcessLine("@if@ @stencil@ = NIL"), "@if@ @stencil@ = NIL");
}

}  // namespace
}  // namespace tessera::templates
