// run_order_e2e_test.cc -- start to end on a node: hooks, their order, slots, DEBUG.
#include <gtest/gtest.h>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

std::vector<std::string> Hooks(const RunResult& result, const std::string& recorder) {
  std::vector<std::string> hooks;
  for (const std::string& line : LinesWith(result.log, "  " + recorder + " ")) {
    std::string hook = line.substr(line.find(recorder) + recorder.size() + 1);
    hooks.push_back(hook.substr(0, hook.find(' ')));
  }
  return hooks;
}

TEST(RunOrderTest, NoCommandWordStartsLoadsAndEnds) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.WriteConfig();
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  ASSERT_GE(result.log.size(), 3u);
  EXPECT_EQ(result.log[1], "+ STAMP Tessera/W32 v1.00 alpha 14 started ...");
  EXPECT_EQ(result.log[2], "+ STAMP Log plugin started ...");
  EXPECT_NE(FindLine(result.log, "I STAMP  Load: RecordA (RECORDA.DLL) [10]"), -1);
  const std::string receive_only =
      "! STAMP  Mailer mode don't give. Switching to receive only mode!";
  EXPECT_EQ(LinesWith(result.log, receive_only).size(), 1u);
  EXPECT_NE(FindLine(result.log, "RecordA beforework command=[ "), -1);
  EXPECT_NE(FindLine(result.log, "-CONFIG " + node.home() + "] mailer=[] core=set"), -1);
  EXPECT_EQ(Hooks(result, "RecordA"), (std::vector<std::string>{"beforework", "afterwork"}));
  ASSERT_GE(result.log.size(), 2u);
  EXPECT_EQ(result.log[result.log.size() - 2], "+ STAMP Log plugin stopped.");
  EXPECT_EQ(result.log.back(), "+ STAMP Tessera/W32 v1.00 alpha 14 stopped.");
  EXPECT_NE(result.console.find("Loading index config file ..."), std::string::npos);
  EXPECT_NE(result.console.find("Loading Plugins: "), std::string::npos);
  EXPECT_NE(result.console.find("[ OK ]"), std::string::npos);
  EXPECT_EQ(result.console.find("Heap Status:"), std::string::npos);
  EXPECT_EQ(result.console.find("Program terminated"), std::string::npos);  // a normal end
}

TEST(RunOrderTest, CommandsRunInTheirFixedOrderWhateverTheArgumentOrder) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.AddPlugin("FAKEMAIL.DLL");
  node.AddPlugin("FAKEBASE.DLL");
  node.WriteConfig({"MAILER_MODE fake"});
  const RunResult result = node.Run({"TOSS", "announce", "Purge", "sCaN"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(Hooks(result, "RecordA"),
            (std::vector<std::string>{"beforework", "beforescan", "afterscan", "beforepurge",
                                      "afterpurge", "beforeannounce", "afterannounce",
                                      "beforetoss", "aftertoss", "afterwork"}));
  const int before = FindLine(result.log, "RecordA beforepurge");
  const int started = FindLine(result.log, "+ STAMP  Purging started.");
  const int stopped = FindLine(result.log, "+ STAMP  Purging stopped.");
  const int after = FindLine(result.log, "RecordA afterpurge");
  EXPECT_TRUE(before < started && started < stopped && stopped < after);
  EXPECT_NE(FindLine(result.log, "mailer=[fake]"), -1);
}

TEST(RunOrderTest, TossScanRunsScanFirst) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.AddPlugin("FAKEBASE.DLL");
  node.WriteConfig();
  const RunResult result = node.Run({"TOSS", "SCAN"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(Hooks(result, "RecordA"),
            (std::vector<std::string>{"beforework", "beforescan", "afterscan", "beforetoss",
                                      "aftertoss", "afterwork"}));
}

TEST(RunOrderTest, TwoPluginsGetEveryHookInSlotOrder) {
  TestNode node;
  node.AddPlugin("RECORDA.DLL");
  node.AddPlugin("RECORDB.DLL");  // declares exactly 41425..41425
  node.WriteConfig();
  const RunResult result = node.Run({"TOSS"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  const int a = FindLine(result.log, "Load: RecordA (RECORDA.DLL) [");
  const int b = FindLine(result.log, "Load: RecordB (RECORDB.DLL) [");
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  // Directory order decides the slots; the lower slot is logged first and called first.
  const std::string first = a < b ? "RecordA" : "RecordB";
  const std::string second = a < b ? "RecordB" : "RecordA";
  EXPECT_NE(FindLine(result.log, "(" + std::string(a < b ? "RECORDA" : "RECORDB") + ".DLL) [10]"),
            -1);
  EXPECT_NE(FindLine(result.log, "(" + std::string(a < b ? "RECORDB" : "RECORDA") + ".DLL) [11]"),
            -1);
  for (const char* hook : {"beforework", "beforetoss", "aftertoss", "afterwork"}) {
    const int one = FindLine(result.log, first + " " + hook);
    const int two = FindLine(result.log, second + " " + hook);
    EXPECT_NE(one, -1) << hook;
    EXPECT_EQ(two, one + 1) << hook;
  }
}

TEST(RunOrderTest, DebugOnlyInUpperCasePrintsTheHeapStatus) {
  TestNode node;
  node.WriteConfig();
  RunResult result = node.Run({"debug"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.console.find("Heap Status:"), std::string::npos);
  result = node.Run({"DEBUG"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.console.find("Heap Status:\n100% system free\n"), std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("% program free\n"), std::string::npos);
  EXPECT_NE(result.console.find("% total free\n"), std::string::npos);
}

TEST(RunOrderTest, EmptyPluginFolderWritesNoPluginLine) {
  TestNode node;
  node.WriteConfig();
  const RunResult result = node.Run({});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.console.find("Loading Plugins: "), std::string::npos);
}

}  // namespace
}  // namespace tessera::tests
