// toss_resume_e2e_test.cc -- tessera TOSS killed (SIGKILL) at a stage of a TIC and run
// again: the file stored once, queued once with its TIC for each link, no bad TIC.
#include <gtest/gtest.h>

#include "tests/toss_node.h"

namespace tessera::tests {
namespace {

TEST(TossResumeE2eTest, AKilledTossIsFinishedByTheNextRun) {
  const struct {
    const char* kill_at;
    bool resumed;  // the next run finds the journal
  } stages[] = {
      {"toss_beforetic 1", false},   {"toss_updatescreen 1", false}, {"toss_updatescreen 2", false},
      {"toss_updatescreen 3", true}, {"toss_aftertic 1", true},      {"toss_updatescreen 4", true},
      {"toss_updatescreen 5", true},
  };
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.kill_at);
    TossNode toss;
    TestNode& node = toss.node();
    node.AddPlugin("KILLER.DLL");
    toss.Config({"DUPECHECK NAME", "FECHOAREA PASS", "PATH " + node.Path("files/pass"), "FLAGS -0",
                 "LINKS 2:5020/58 1 59"});
    toss.Tic("good.tic", "file.zip", "hello", {"Area PASS"});
    node.WriteFile("KILLAT", stage.kill_at);
    RunResult result = toss.Toss();
    EXPECT_EQ(result.exit_code, 128 + 9) << result.console;

    node.WriteFile("KILLAT", "");
    result = toss.Toss();
    ASSERT_EQ(result.exit_code, 0) << result.console;
    EXPECT_EQ(FindLine(result.log, "Resuming interrupted toss of GOOD.TIC") != -1, stage.resumed);
    EXPECT_EQ(node.ReadFile("files/pass/FILE.ZIP"), "hello");
    EXPECT_EQ(toss.Names("inbound"), std::vector<std::string>{});
    EXPECT_FALSE(toss.Has("TOSS.JNL"));
    EXPECT_FALSE(toss.Has("bad/GOOD.TIC"));
    EXPECT_TRUE(toss.Has("announce/GOOD.TIC"));
    EXPECT_EQ(node.ReadFile("dupe/TESSERA.DUP").size(), 851u);
    EXPECT_EQ(node.ReadFile("passtrou.dat"), "PASS FILE.ZIP\r\n");
    for (int link : {1, 59}) {
      SCOPED_TRACE(link);
      const std::vector<std::string> flow = toss.FlowLines(link);
      ASSERT_EQ(flow.size(), 2u) << toss.Flow(link);
      EXPECT_EQ(flow[0], node.Path("files/PASS/FILE.ZIP"));
      const std::string tic = TossNode::ReadPath(flow[1].substr(1));
      EXPECT_TRUE(tic.starts_with("Area PASS\r\n")) << tic;
      EXPECT_TRUE(tic.ends_with("\r\nPw " + std::string(link == 59 ? "PW59" : "") + "\r\n")) << tic;
    }
    // No TIC is left in the outbound without its flow line.
    EXPECT_EQ(toss.Names("outbound").size(), 4u);
  }
}

}  // namespace
}  // namespace tessera::tests
