// error_report_test.cc -- run-time error texts, groups and the report's lines.
#include "shell/error_report.h"

#include <gtest/gtest.h>

namespace tessera::shell {
namespace {

TEST(ErrorReportTest, GroupsByCodeRange) {
  struct Case {
    int code;
    std::string_view group;
  } cases[] = {
      {1, "\aDOS ERROR: "},      {18, "\aDOS ERROR: "},       {19, ""},
      {99, ""},                  {100, "\aI/O ERROR: "},      {106, "\aI/O ERROR: "},
      {107, ""},                 {149, ""},                   {150, "\aCRITICAL ERROR: "},
      {162, "\aCRITICAL ERROR: "}, {163, ""},                 {199, ""},
      {200, "\aCRITICAL ERROR: "}, {216, "\aCRITICAL ERROR: "}, {217, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorGroup(c.code), c.group) << c.code;
}

TEST(ErrorReportTest, TextsByCode) {
  struct Case {
    int code;
    std::string_view text;
  } cases[] = {
      {1, "Invalid function number."},   {5, "File access denied."},
      {7, "\aUnknown Error."},           {18, "No More Files."},
      {100, "Disk read error."},         {106, "Invalid numeric format."},
      {150, "Disk is write-protected."}, {162, "Hardware failure."},
      {200, "Division by zero."},        {204, "Invalid pointer operation."},
      {216, "General Protection fault."}, {42, "\aUnknown Error."},
      {255, "\aUnknown Error."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
}

TEST(ErrorReportTest, DosErrorHasNoClosingLine) {
  EXPECT_EQ(ErrorReport(5),
            "Program terminated with specific error #005.\n"
            "\aDOS ERROR: File access denied.\n");
}

TEST(ErrorReportTest, CriticalErrorAsksForAMessage) {
  EXPECT_EQ(ErrorReport(216),
            "Program terminated with specific error #216.\n"
            "\aCRITICAL ERROR: General Protection fault.\n"
            "\aPlease send message to author!\n");
}

TEST(ErrorReportTest, UnknownCodeGivesOnlyUnknownError) {
  EXPECT_EQ(ErrorReport(42),
            "Program terminated with specific error #042.\n"
            "\aUnknown Error.\n");
}

}  // namespace
}  // namespace tessera::shell
