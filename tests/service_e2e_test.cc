// service_e2e_test.cc -- the service entry as a plug-in sees it.
#include <gtest/gtest.h>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

TEST(ServiceTest, CopyLogConsoleAndUnknownCodes) {
  TestNode node;
  node.AddPlugin("PROBE.DLL");
  node.WriteFile("PROBE/SOURCE.TXT", "source");
  node.WriteFile("PROBE/MOVE.TXT", "moving");
  node.WriteConfig({"LOGCHARS !*"});
  const RunResult result = node.Run({});
  ASSERT_EQ(result.exit_code, 0) << result.console;

  EXPECT_NE(FindLine(result.log, "probe copy -> 1"), -1);
  // Onto an existing file without overwrite: refused, as for a link without +R.
  EXPECT_NE(FindLine(result.log, "probe copy again -> 0"), -1);
  EXPECT_NE(FindLine(result.log, "! STAMP  Destination file already exist, but replace disabled."),
            -1);
  EXPECT_NE(FindLine(result.log, "probe copy overwrite -> 1"), -1);
  EXPECT_NE(FindLine(result.log, "probe move -> 1"), -1);
  EXPECT_EQ(node.ReadFile("PROBE/COPY.TXT"), "source");
  EXPECT_EQ(node.ReadFile("PROBE/MOVED.TXT"), "moving");
  EXPECT_FALSE(node.Exists("PROBE/MOVE.TXT"));

  EXPECT_NE(FindLine(result.log, "probe code 99 -> 0"), -1);
  EXPECT_NE(FindLine(result.log, "probe attribute -> 12"), -1);
  EXPECT_NE(FindLine(result.log, "probe key waiting -> 0"), -1);
  EXPECT_NE(result.console.find("probe on the console\n"), std::string::npos);
  EXPECT_NE(FindLine(result.log, "probe column after a move to column 0 -> 21"), -1);
  // Code 20 lines pass the same filter as the program's own.
  EXPECT_NE(FindLine(result.log, "! STAMP  probe error"), -1);
  EXPECT_EQ(FindLine(result.log, "probe detail"), -1);
  EXPECT_NE(FindLine(result.log, "probe ordinal 1 called"), -1);
}

TEST(ServiceTest, OnlyTheFirst246AcceptedLibrariesAreLoaded) {
  TestNode node;
  for (int i = 0; i < 250; ++i) node.AddPlugin("RECORDB.DLL", "R" + std::to_string(1000 + i) + ".DLL");
  node.WriteConfig();
  const RunResult result = node.Run({});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  const std::vector<std::string> loads = LinesWith(result.log, "  Load: RecordB (");
  ASSERT_EQ(loads.size(), 246u);
  EXPECT_NE(loads.front().find("[10]"), std::string::npos);
  EXPECT_NE(loads.back().find("[255]"), std::string::npos);
  EXPECT_EQ(LinesWith(result.log, "RecordB afterwork").size(), 246u);
}

}  // namespace
}  // namespace tessera::tests
