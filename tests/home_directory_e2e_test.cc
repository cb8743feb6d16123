// home_directory_e2e_test.cc -- where tessera finds its home, and command words in its arguments.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

// TESSERA names the node with a trailing separator; the node's own "-CONFIG <home>" comes
// first and is overridden by the last "-CONFIG " argument of each case.
TEST(HomeAndCommandWordsTest, HomeComesFromTheEnvironmentWhenNoConfigArgumentNamesIt) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.WriteConfig();
  const std::vector<std::string> cases[] = {
      {"-CONFIG "},                                   // an empty value
      {"-CONFIG ", "-CONFIG", node.Path("nowhere")},  // option and path as two arguments
  };
  for (const std::vector<std::string>& arguments : cases) {
    std::filesystem::remove(node.Path("log/tessera.log"));
    const RunResult result = node.Run(arguments, "TESSERA='" + node.home() + "/'");
    EXPECT_EQ(result.exit_code, 0) << arguments.back() << result.console;
    // Without its trailing separator.
    EXPECT_NE(FindLine(result.log, " home=[" + node.home() + "]"), -1) << arguments.back();
  }
}

TEST(HomeAndCommandWordsTest, ACommandWordInTheConfigPathCounts) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.WriteConfig();
  std::filesystem::create_directories(node.Path("Tossing"));
  const RunResult result = node.Run({"-CONFIG " + node.Path("Tossing/..")});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "RecordA beforetoss"), -1);
  EXPECT_NE(FindLine(result.log, "RecordA aftertoss"), -1);
}

}  // namespace
}  // namespace tessera::tests
