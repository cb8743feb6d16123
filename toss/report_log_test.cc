// report_log_test.cc -- the head/item/foot rule of the toss reports, and their entries.
#include "toss/report_log.h"

#include <gtest/gtest.h>

#include "toss/toss_pipeline_test_support.h"
#include "toss/toss_reports.h"

namespace tessera::toss {
namespace {

// Checks the report writer with small templates in a scratch directory, then the entries and the
// bad-TIC report built on it. The first tests use these two variables, whose order must match the
// order of the values in each entry.
constexpr const char* kVariables[] = {"@file@", "@reason@"};

class ReportLogTest : public testing::PipelineFixture {
 protected:
  ReportLog Report() const {
    // ReportLog keeps just a view of the variable names, which holds because the array has static
    // lifetime.
    return {dir_ / "LOG/REPORT.LOG", dir_ / "TPL/REPORT.TPL", kVariables, "Unable open it: "};
  }
};

TEST_F(ReportLogTest, HeadAndFootOnlyForANewLog) {
  // The blank after "@item" belongs to the line, so the output starts with one. "@HEAD" in
  // capitals and the line without a keyword open no section and do not appear.
  dir_.Write("TPL/REPORT.TPL",
             "@headBad tics\r\n@item @file@: @reason@ (@version)\r\nnot a section\r\n"
             "@HEAD not one either\r\n@footend\r\n");
  WriteReportLog(Report(), {{"A.ZIP", "one"}, {"B.ZIP", "two"}});
  EXPECT_EQ(Read("LOG/REPORT.LOG"),
            "Bad tics\r\n A.ZIP: one (Tessera/W32 v1.00 alpha 14)\r\n"
            " B.ZIP: two (Tessera/W32 v1.00 alpha 14)\r\nend\r\n");
  // The log exists by now, so the new item follows the old foot directly.
  WriteReportLog(Report(), {{"C.ZIP", "three"}});
  EXPECT_TRUE(
      Read("LOG/REPORT.LOG").ends_with("end\r\n C.ZIP: three (Tessera/W32 v1.00 alpha 14)\r\n"))
      << Read("LOG/REPORT.LOG");
}

TEST_F(ReportLogTest, ValuesAreDataAndAMissingTemplateWritesNothing) {
  dir_.Write("TPL/REPORT.TPL", "@item@file@\r\n");
  // The value looks like a command but is printed as text, and its CR and LF become two blanks
  // before the X.
  WriteReportLog(Report(), {{"@if@ 1 = 1\r\nX", ""}});
  EXPECT_EQ(Read("LOG/REPORT.LOG"), "@if@ 1 = 1  X\r\n");
  // Both files go, so that a log found afterwards could only come from the report without a
  // template.
  std::filesystem::remove(dir_ / "TPL/REPORT.TPL");
  std::filesystem::remove(dir_ / "LOG/REPORT.LOG");
  WriteReportLog(Report(), {{"A.ZIP", ""}});
  EXPECT_FALSE(Exists("LOG/REPORT.LOG"));
}

TEST_F(ReportLogTest, ALogThatCannotBeOpenedLosesEachLineWithALogLine) {
  dir_.Write("TPL/REPORT.TPL", "@item@file@\r\n@item@reason@\r\n");
  // A directory in the log's place makes every open fail; two item lines for one entry give two
  // log lines.
  std::filesystem::create_directories(dir_ / "LOG/REPORT.LOG");
  WriteReportLog(Report(), {{"A.ZIP", "x"}});
  EXPECT_EQ(log_.lines(),
            std::vector<std::string>(2, "!Unable open it: " + (dir_ / "LOG/REPORT.LOG")));
}

TEST_F(ReportLogTest, TheBadTicEntryHasItsDefaultsAndNeverThePassword) {
  TicPtr tic = NewTicRecord();
  // An empty record shows the default of every value. The thirteenth, the reason, is the one a
  // new-fileecho entry lacks.
  EXPECT_EQ(BadTicEntry("", *tic, ""),
            (ReportValues{"<unknown>", "<unknown>", "<unknown>", "<unknown>", "<unknown>",
                          "<unknown>", "0", "<missed>", "<unknown>", "<incorrect>", "<unknown>",
                          "<not see>", "<unknown>"}));
  tic = testing::MakeTic("FILE.ZIP", "FIDO.FILES", "0000ABCD", "9:999/58");
  // The password is set so that "<not see>" in the entry proves it is withheld, not merely absent.
  tic->password = ReplaceText(tic->password, "SECRET");
  tic->description = ReplaceText(tic->description, "A file");
  tic->size = 5;
  const ReportValues entry = NewFileechoEntry("X.TIC", *tic);
  EXPECT_EQ(entry,
            (ReportValues{"X.TIC", "FIDO.FILES", "<unknown>", "<unknown>", "9:999/58.0", "FILE.ZIP",
                          "5", "A file", "<unknown>", "0000ABCD", "<unknown>", "<not see>"}));
}

TEST_F(ReportLogTest, TheBadTicReportUsesBadticsTplAndBadlog) {
  // The template names all thirteen variables in entry order, so a swapped name or value would
  // show in the line.
  dir_.Write("TPL/BADTICS.TPL",
             "@item@ticname@ @area@ @areadesc@ @origin@ @from@ @file@ @size@ @desc@ "
             "@destination@ @crc@ @created@ @password@ @reason@\r\n");
  TicPtr tic = testing::MakeTic("FILE.ZIP", "FIDO.FILES", "0000ABCD", "9:999/58");
  WriteBadTicReport(setup_, {BadTicEntry("X.TIC", *tic, "#S04: Security Violation (9:999/58.0)")});
  EXPECT_EQ(Read("LOG/BADTICS.LOG"),
            "X.TIC FIDO.FILES <unknown> <unknown> 9:999/58.0 FILE.ZIP 0 <missed> <unknown> "
            "0000ABCD <unknown> <not see> #S04: Security Violation (9:999/58.0)\r\n");
  WriteNewFileechoReport(setup_, {});
  EXPECT_FALSE(Exists("LOG/NEWFECHO.LOG"));
}

}  // namespace
}  // namespace tessera::toss
