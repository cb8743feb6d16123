// plugin_loading_e2e_test.cc -- refused, broken and oddly named libraries in the plug-in folder.
#include <gtest/gtest.h>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

TEST(PluginLoadingTest, RefusedLibrariesLeaveNoGapInTheSlots) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.AddPlugin("OLDVER.DLL");
  node.AddPlugin("NOID.DLL");
  node.AddPlugin("RECORDB.DLL");
  node.WriteConfig();
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "! STAMP  Warning! Version of library OLDVER.DLL bad! Update her"),
            -1);
  const std::vector<std::string> loads = LinesWith(result.log, "  Load: ");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NE(loads[0].find(") [10]"), std::string::npos);
  EXPECT_NE(loads[1].find(") [11]"), std::string::npos);
  EXPECT_EQ(FindLine(result.log, "was called"), -1);
  EXPECT_NE(result.console.find("[ FAILED ]"), std::string::npos) << result.console;
}

TEST(PluginLoadingTest, AFileThatIsNoLibraryFailsWhileTheOthersLoad) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.WriteFile("plugins/win32/BROKEN.DLL", "this is not a shared library\n");
  node.WriteConfig();
  const RunResult result = node.Run({"TOSS"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "! STAMP   Loading failed. System was out of memory, executable "
                                 "file was corrupt, or relocations were invalid."),
            -1);
  EXPECT_NE(FindLine(result.log, "Load: RecordA (RECORDA.DLL) ["), -1);
  EXPECT_NE(FindLine(result.log, "RecordA beforetoss"), -1);
  EXPECT_NE(result.console.find("[ FAILED ]"), std::string::npos) << result.console;
}

TEST(PluginLoadingTest, LibraryNamesAreFoundInAnyLetterCase) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL", "recorda.dll");
  node.WriteConfig();
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "I STAMP  Load: RecordA (RECORDA.DLL) [10]"), -1);
  EXPECT_NE(result.console.find("[ OK ]"), std::string::npos);
}

TEST(PluginLoadingTest, ACrashInAPluginIsReportedAndEndsWithItsErrorCode) {
  TestNode node;
  node.AddPlugin("CRASH.DLL");
  node.WriteConfig();
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 216);
  EXPECT_NE(result.console.find("Program terminated with specific error #216.\n"
                                "\aCRITICAL ERROR: General Protection fault.\n"
                                "\aPlease send message to author!\n"),
            std::string::npos)
      << result.console;
}

}  // namespace
}  // namespace tessera::tests
