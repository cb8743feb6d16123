// hatch_database_test.cc -- HATCH.DAT lines as CORE.DLL reads them back.
#include "hatch/hatch_database.h"

#include <gtest/gtest.h>

#include "support/test_helpers.h"

namespace tessera::hatch {
namespace {

// Checks the line format as plain text, and the append against a real temporary directory: once
// with HATCH.DAT missing at first, once with a directory in its place.
TEST(HatchDatabaseTest, FiveWordsAppendedOneLineEachTheFileCreatedWhenMissing) {
  EXPECT_EQ(HatchLine(1766275200, "FIDO.FILES", "A.ZIP", "0A1B2C3D", "QZ1A2B3C.TIC"),
            "1766275200 FIDO.FILES A.ZIP 0A1B2C3D QZ1A2B3C.TIC");
  support::testing::TempDir home;
  ASSERT_TRUE(AppendHatchLine(home.path(), "1 A B C D"));
  ASSERT_TRUE(AppendHatchLine(home.path(), "2 E F G H"));
  // The second append must keep the first line, and each line ends in CR LF although the caller
  // passes no line end.
  EXPECT_EQ(support::testing::TempDir::Read(home / "HATCH.DAT"), "1 A B C D\r\n2 E F G H\r\n");
}

TEST(HatchDatabaseTest, AHatchDatThatCannotBeWrittenIsAFailure) {
  support::testing::TempDir home;
  home.Write("HATCH.DAT/.keep", "");  // a directory of that name
  support::testing::LogCapture log;
  EXPECT_FALSE(AppendHatchLine(home.path(), "1 A B C D"));
}

}  // namespace
}  // namespace tessera::hatch
