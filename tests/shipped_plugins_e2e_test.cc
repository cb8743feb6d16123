// shipped_plugins_e2e_test.cc -- tessera binds the mailer and message-base plug-ins we ship.
#include <gtest/gtest.h>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

TEST(ShippedPluginsTest, BinkleyAndVellumBindForEveryCommand) {
  TestNode node;
  node.AddShippedPlugin("BINKLEY.DLL");
  node.AddShippedPlugin("VELLUM.DLL");
  node.WriteConfig({"MAILER_MODE binkley"});
  const RunResult result = node.Run({"SCAN", "PURGE", "ANNOUNCE", "TOSS"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "Load: BSO outbound (BINKLEY.DLL)"), -1);
  EXPECT_NE(FindLine(result.log, "Load: Vellum message bases (VELLUM.DLL)"), -1);
  EXPECT_NE(FindLine(result.log, "Purging started."), -1);
  EXPECT_NE(FindLine(result.log, "Purging stopped."), -1);
  for (const char* refusal : {"Unknown mailer mode", "Invalid outbound dll",
                              "Purge function in current mailer mode not found!",
                              "VELLUMD.DLL: Incorrect version, corrupt or missed!"}) {
    EXPECT_EQ(FindLine(result.log, refusal), -1) << refusal;
  }
  EXPECT_EQ(result.log.back(), "+ STAMP Tessera/W32 v1.00 alpha 14 stopped.");
}

TEST(ShippedPluginsTest, PurgeAsksBinkleyWhetherAPassthroughFileIsStillQueued) {
  TestNode node;
  node.AddShippedPlugin("BINKLEY.DLL");
  node.WriteConfig({"MAILER_MODE binkley", "FECHOAREA PASS", "PATH " + node.Path("pass"),
                    "FLAGS -0"});
  node.WriteFile("pass/SENT.ZIP", "sent");
  node.WriteFile("pass/WAITING.ZIP", "waiting");
  // The link 2:5020/1 still has WAITING.ZIP in its flow file; SENT.ZIP went out ("~").
  node.WriteFile("outbound/139c0001.flo",
                 "~" + node.Path("pass/SENT.ZIP") + "\r\n" + node.Path("pass/WAITING.ZIP") + "\r\n");
  node.WriteFile("passtrou.dat", "PASS SENT.ZIP\r\nPASS WAITING.ZIP\r\n");
  const RunResult result = node.Run({"PURGE"});
  EXPECT_EQ(result.exit_code, 0) << result.console;
  EXPECT_FALSE(node.Exists("pass/SENT.ZIP"));
  EXPECT_TRUE(node.Exists("pass/WAITING.ZIP"));
  EXPECT_EQ(node.ReadFile("passtrou.dat"), "PASS WAITING.ZIP\r\n");
}

}  // namespace
}  // namespace tessera::tests
