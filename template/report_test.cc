// report_test.cc -- whole templates rendered from files into output files and message bodies.
#include "template/report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/list.h"
#include "support/test_helpers.h"
#include "template/test_support.h"

namespace tessera::templates {
namespace {

using Lines = std::vector<std::string>;

std::string TestTemplate(const char* name) {
  return std::string(TESSERA_TEMPLATE_TESTDATA) + "/" + name;
}

ReportItem File(const char* name, const char* desc, Lines long_desc = {}) {
  ReportItem item;
  item.file = name;
  item.size = "100";
  item.file_desc = desc;
  item.long_desc = std::move(long_desc);
  return item;
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

int progress_calls = 0;

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    context.output_file_name = dir / "0.TMP";
    context.long_desc_margin = 10;
    context.advance_progress = [] { ++progress_calls; };
    progress_calls = 0;
  }

  Lines Render(const char* name, const std::vector<ReportItem>& items) {
    EXPECT_TRUE(LoadSections(TestTemplate(name), &context.sections));
    RunReport(context, items);
    return SplitLines(support::testing::TempDir::Read(context.output_file_name));
  }

  support::testing::TempDir dir;
  ReportContext context;
};

TEST_F(ReportTest, RendersHeadItemsWithAndWithoutLongDescriptionsAndFoot) {
  const Lines output =
      Render("REPORT.TPL", {File("A.ZIP", "fits in 10"),
                            File("B.ZIP", "eleven char"),  // one more than the margin
                            File("C.ZIP", "short", {"one", "two", "three"}),
                            File("D.ZIP", "plain")});
  EXPECT_EQ(output, (Lines{"New files", "==========",
                           " A.ZIP 100", "   fits in 10",
                           " B.ZIP 100", " > eleven ", " > char",
                           " C.ZIP 100", "   short", " > one       ", " > two       ",
                           " > three     ",
                           " D.ZIP 100", "   plain",
                           "Last: D.ZIP, Tessera/W32 v1.00 alpha 14"}));
  // Head lines, items and foot lines each advance the progress indicator once.
  EXPECT_EQ(progress_calls, 2 + 4 + 1);
  EXPECT_TRUE(context.sections.head.empty() && context.sections.item.empty() &&
              context.sections.foot.empty());
  EXPECT_EQ(context.engine, nullptr);
}

TEST_F(ReportTest, ExitStopsTheItemsOfOneReportOnly) {
  const std::vector<ReportItem> items = {File("A", ""), File("B", ""), File("C", "")};
  const Lines expected = {"Head", " A", " B", "Foot"};
  EXPECT_EQ(Render("EXIT.TPL", items), expected);
  context.output_file_name = dir / "1.TMP";
  EXPECT_EQ(Render("EXIT.TPL", items), expected);
}

TEST_F(ReportTest, OutputGoesToTheMessageBodyWhenThereIsOne) {
  TsMessage message{};
  message.body = support::NewList();
  context.message = &message;
  context.output_file_name.clear();
  ASSERT_TRUE(LoadSections(TestTemplate("EXIT.TPL"), &context.sections));
  context.sections.head.push_back("");
  RunReport(context, {File("A", "")});
  ASSERT_EQ(message.body->count, 4);
  EXPECT_STREQ(static_cast<char*>(message.body->items[0]), "Head");
  EXPECT_STREQ(static_cast<char*>(message.body->items[1]), "");
  EXPECT_STREQ(static_cast<char*>(message.body->items[2]), " A");
  EXPECT_STREQ(static_cast<char*>(message.body->items[3]), "Foot");
  EXPECT_EQ(context.output_file_name, kDefaultOutputFile);
  support::DisposeList(message.body, nullptr);
}

TEST_F(ReportTest, AnOutputFileThatCannotBeOpenedLosesTheLineAndSaysSo) {
  support::testing::LogCapture log;
  context.output_file_name = dir / "missing/0.TMP";
  context.sections.head = {"lost", "@assign@ @x@ 1", "@x@"};
  RunReport(context, {});
  EXPECT_EQ(log.lines(), (Lines{"!Unable open file " + context.output_file_name,
                                "!Unable open file " + context.output_file_name}));
}

TEST_F(ReportTest, EachItemRemovesItsLongDescriptionAgain) {
  MacroEngine engine(testing::kFixedTime);
  context.engine = &engine;
  context.sections.item = {"@if@ @longdesc1@ <> NIL", "[@longdesc1@|@longdesc2@|@longdesc3@]",
                           "@end@", "@if@ @filedesc@ = NIL", "no description", "@end@"};
  RenderItem(context, File("A", "this is longer than ten"));
  EXPECT_EQ(engine.FindMacro("@longdesc1@"), nullptr);
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@file@")), "A");
  RenderItem(context, File("B", "short"));
  engine.ProcessLine("@exit@");
  RenderItem(context, File("C", "not rendered"));
  EXPECT_EQ(MacroEngine::GetValue(engine.FindMacro("@file@")), "B");
  EXPECT_EQ(SplitLines(support::testing::TempDir::Read(context.output_file_name)),
            (Lines{"[this is |longer |than ten]", "no description"}));
}

TEST_F(ReportTest, DescriptionsThatLookLikeCommandsAreShownAndRunNothing) {
  context.sections.item = {" @file@: @filedesc@ (@areadesc@)", "@assign@ @shown@ @filedesc@",
                           "@rpad@ @filedesc@ 12", "@copy@ @areadesc@ 1 6",
                           " [@filedesc@|@areadesc@]"};
  ReportItem exit = File("A", "@exit@ now");
  exit.area_desc = "@exit@ area";
  ReportItem condition = File("B", "@if@ 1 = 2");
  condition.area_desc = "@if@ 1 = 2";
  RunReport(context, {exit, condition, File("C", "plain")});
  EXPECT_EQ(SplitLines(support::testing::TempDir::Read(context.output_file_name)),
            (Lines{" A: @exit@ now (@exit@ area)", " [@exit@ now  |@exit@]",
                   " B: @if@ 1 = 2 (@if@ 1 = 2)", " [@if@ 1 = 2  |@if@ 1]", " C: plain ()",
                   " [plain       |]"}));
}

}  // namespace
}  // namespace tessera::templates
