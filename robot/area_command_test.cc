// area_command_test.cc -- subscription commands: statuses, the rewritten LINKS lines, pausing.
#include "robot/area_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "robot/robot_test_support.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

class AreaCommandTest : public testing::RobotTest {
 protected:
  void SetUp() override { Template("AREAFIX.TPL", "@item@area@: @status@\n"); }
  // The link 2:5020/2 (password SECRET, +S10 +W10, groups A and B) and `areas` in
  // areas.cfg, which TESSERA.CFG includes.
  void Areas(const std::string& areas, const std::string& more_nodes = "") {
    node_.Write("areas.cfg", CrLf(areas));
    Config("NODE 2:5020/2 SECRET %AB +S10+W10 \"Some Link\"\n" + more_nodes + "INCLUDE " +
           node_ / "areas.cfg" + "\n");
  }
  // One request of the link; its single reply's lines.
  std::vector<std::string> Ask(const std::vector<std::string>& commands) {
    base_.posted.clear();
    Request("2:5020/2.0", "SECRET", commands);
    Scan();
    const auto replies = Replies();
    if (replies.size() != 1) {
      ADD_FAILURE() << replies.size() << " replies; log:\n" << Log();
      return {};
    }
    return replies[0];
  }
};

TEST_F(AreaCommandTest, EveryStatusOfAnAdd) {
  Areas(
      "FECHOAREA LINKED\nGROUP A\nLINKS 2:5020/2\n"
      "FECHOAREA FREE\nGROUP A\n"
      "FECHOAREA RONLY\nFLAGS -S20 -R5\nGROUP A\n"
      "FECHOAREA SONLY\nFLAGS -S5 -R20\nGROUP B\n"
      "FECHOAREA DENIED\nFLAGS -S20 -R20\nGROUP A\n"
      "FECHOAREA FOREIGN\nGROUP C\n");
  EXPECT_EQ(Ask({"+linked", "FREE", "+RONLY", "+SONLY", "+DENIED", "+FOREIGN", "+NOWHERE", "-FREE",
                 "-FOREIGN", "+", "-"}),
            (std::vector<std::string>{
                "LINKED: already linked", "FREE: linked", "RONLY: linked in receive-only mode",
                "SONLY: linked in send-only mode", "DENIED: not linked, access denied",
                "FOREIGN: not linked, access denied", "NOWHERE: unknown fechoarea",
                "FREE: unlinked", "FOREIGN: already unlinked"}));
  EXPECT_TRUE(Logged("*Fileecho: RONLY - new status: linked in receive-only mode"));
  EXPECT_TRUE(Logged("*Fileecho: NOWHERE - new status: unknown fechoarea"));
  // Memory changed at once; the file says the same.
  const TsFileecho* ronly = static_cast<const TsFileecho*>(support::ListItem(setup().fileechos, 2));
  ASSERT_EQ(support::ListCount(ronly->subscriptions), 1);
  EXPECT_EQ(static_cast<const TsSubscription*>(support::ListItem(ronly->subscriptions, 0))->mode,
            '+');
  EXPECT_EQ(node_.Read("areas.cfg"), CrLf("FECHOAREA LINKED\nGROUP A\nLinks     2:5020/2.0\n"
                                          "FECHOAREA FREE\nGROUP A\n"
                                          "FECHOAREA RONLY\nFLAGS -S20 -R5\nGROUP A\n"
                                          "Links     2:5020/2.0\n"
                                          "FECHOAREA SONLY\nFLAGS -S5 -R20\nGROUP B\n"
                                          "Links     2:5020/2.0\n"
                                          "FECHOAREA DENIED\nFLAGS -S20 -R20\nGROUP A\n"
                                          "FECHOAREA FOREIGN\nGROUP C\n"));
  // The backup holds the file as it was before the request: one rewrite for the request.
  EXPECT_EQ(node_.Read("areas.BAK"), CrLf("FECHOAREA LINKED\nGROUP A\nLINKS 2:5020/2\n"
                                          "FECHOAREA FREE\nGROUP A\n"
                                          "FECHOAREA RONLY\nFLAGS -S20 -R5\nGROUP A\n"
                                          "FECHOAREA SONLY\nFLAGS -S5 -R20\nGROUP B\n"
                                          "FECHOAREA DENIED\nFLAGS -S20 -R20\nGROUP A\n"
                                          "FECHOAREA FOREIGN\nGROUP C\n"));
  EXPECT_FALSE(node_.Exists("areas.TMP"));
  EXPECT_EQ(node_.Read("TESSERA.CFG").find("Links"), std::string::npos);
}

TEST_F(AreaCommandTest, PauseAndResumeEverySubscription) {
  Areas(
      "FECHOAREA ONE\nLINKS 2:5020/7 2:5020/2\nFECHOAREA TWO\nLINKS -2:5020/2\n"
      "FECHOAREA THREE\n",
      "NODE 2:5020/7 SEVEN\n");
  EXPECT_EQ(Ask({"%PAUSE"}), (std::vector<std::string>{"ONE: paused", "TWO: already paused"}));
  EXPECT_TRUE(Logged("*2:5020/2.0 request %PAUSE operation, run it."));
  EXPECT_EQ(node_.Read("areas.cfg"), CrLf("FECHOAREA ONE\nLinks     2:5020/7.0 -2\n"
                                          "FECHOAREA TWO\nLinks     -2:5020/2.0\n"
                                          "FECHOAREA THREE\n"));
  base_.posted.clear();
  Request("2:5020/2.0", "SECRET", {"%RESUME", "%UNPAUSE"});
  Scan();
  // One reply per command.
  EXPECT_EQ(Replies(),
            (std::vector<std::vector<std::string>>{
                {"ONE: linked", "TWO: linked"}, {"ONE: already resumed", "TWO: already resumed"}}));
  EXPECT_EQ(node_.Read("areas.cfg"), CrLf("FECHOAREA ONE\nLinks     2:5020/7.0 2\n"
                                          "FECHOAREA TWO\nLinks     2:5020/2.0\n"
                                          "FECHOAREA THREE\n"));
  EXPECT_TRUE(Logged("*2:5020/2.0 request %RESUME operation, run it."));
}

TEST_F(AreaCommandTest, PausingASubscriptionTheRulesWouldNotGiveKeepsIt) {
  // The sysop linked 2:5020/2 to a fileecho of a group it lacks: a pause must not drop it.
  Areas("FECHOAREA OTHER\nGROUP C\nLINKS 2:5020/2 2:5020/7\n", "NODE 2:5020/7 SEVEN\n");
  EXPECT_EQ(Ask({"%PAUSE"}), std::vector<std::string>{"OTHER: paused"});
  EXPECT_EQ(node_.Read("areas.cfg"), CrLf("FECHOAREA OTHER\nGROUP C\nLinks     -2:5020/2.0 7\n"));
  EXPECT_EQ(Ask({"%PAUSE"}), std::vector<std::string>{"OTHER: already paused"});
}

TEST_F(AreaCommandTest, AllTakesTheLinksGroupsAndAnOptionalGroupArgument) {
  Areas(
      "FECHOAREA A1\nGROUP A\nFECHOAREA B1\nGROUP B\nFECHOAREA C1\nGROUP C\n"
      "FECHOAREA B2\nGROUP B\nFLAGS -S50 -R50\nFECHOAREA B3\nGROUP B\nFLAGS -V\n");
  EXPECT_EQ(Ask({"%ALL B"}), (std::vector<std::string>{"B1: linked"}));
  EXPECT_TRUE(Logged("*2:5020/2.0 request %ALL operation, run it."));
  EXPECT_EQ(Ask({"+*"}), (std::vector<std::string>{"A1: linked", "B1: already linked"}));
  EXPECT_EQ(Ask({"-%ALL"}), (std::vector<std::string>{"A1: unlinked", "B1: unlinked"}));
}

TEST_F(AreaCommandTest, AnInvisibleFileechoIsRefusedAndItsFileLeftAlone) {
  Areas("FECHOAREA SECRET\nFLAGS -V\nLINKS 2:5020/2\n");
  const std::string before = node_.Read("areas.cfg");
  base_.posted.clear();
  Request("2:5020/2.0", "SECRET", {"+SECRET", "-SECRET"});
  Scan();
  EXPECT_TRUE(Logged("*Link try access to invisible fileecho: SECRET - access denied!"));
  EXPECT_TRUE(Replies().empty());
  EXPECT_EQ(node_.Read("areas.cfg"), before);
  EXPECT_FALSE(node_.Exists("areas.BAK"));
}

TEST_F(AreaCommandTest, ManySubscribersWrapIntoLinksLinesWithoutDuplicates) {
  std::string nodes;
  std::string links;
  for (int i = 1; i <= 40; ++i) {
    nodes += "NODE 2:5021/" + std::to_string(i) + "\n";
    links += (i % 10 == 1 ? "LINKS" : "") + std::string(" 2:5021/") + std::to_string(i) +
             (i % 10 == 0 ? "\n" : "");
  }
  Areas("FECHOAREA BIG\nDESC \"Forty links\"\n" + links + "PATH " + node_ / "big" + "\n", nodes);
  EXPECT_EQ(Ask({"+BIG"}), std::vector<std::string>{"BIG: linked"});
  const std::string text = node_.Read("areas.cfg");
  std::size_t lines = 0;
  for (std::size_t start = text.find("Links     "); start != std::string::npos;
       start = text.find("Links     ", start + 1)) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_LE(end - start, 10u + 110u);
    ++lines;
  }
  EXPECT_GE(lines, 2u);
  EXPECT_EQ(text.find("LINKS"), std::string::npos);
  EXPECT_NE(text.find("PATH " + node_ / "big"), std::string::npos);

  // Read back: the 40 links and ours, each once; unlinking drops only ours.
  Reload();
  const auto* big = static_cast<const TsFileecho*>(support::ListItem(setup().fileechos, 0));
  EXPECT_EQ(support::ListCount(big->subscriptions), 41);
  EXPECT_EQ(Ask({"-BIG", "+BIG", "-BIG"}),
            (std::vector<std::string>{"BIG: unlinked", "BIG: linked", "BIG: unlinked"}));
  Reload();
  big = static_cast<const TsFileecho*>(support::ListItem(setup().fileechos, 0));
  EXPECT_EQ(support::ListCount(big->subscriptions), 40);
}

TEST_F(AreaCommandTest, AFullFileechoTakesNoNewLinkButLetsAPausedOneResume) {
  std::string nodes = "NODE 2:5020/3 THIRD %A \"Third Link\"\n";
  std::string links = "LINKS -2:5020/2 2:5021/1";
  for (int i = 1; i <= 511; ++i) {
    nodes += "NODE 2:5021/" + std::to_string(i) + "\n";
    if (i > 1) links += (i % 40 == 0 ? "\nLINKS 2:5021/" : " ") + std::to_string(i);
  }
  Areas("FECHOAREA FULL\nGROUP A\n" + links + "\n", nodes);
  Request("2:5020/3.0", "THIRD", {"+FULL"});
  Scan();
  EXPECT_EQ(Replies("Third Link"), std::vector<std::vector<std::string>>{{"FULL: already linked"}});
  const auto* full = static_cast<const TsFileecho*>(support::ListItem(setup().fileechos, 0));
  EXPECT_EQ(support::ListCount(full->subscriptions), 512);
  EXPECT_EQ(Ask({"%RESUME"}), std::vector<std::string>{"FULL: linked"});
  EXPECT_EQ(support::ListCount(full->subscriptions), 512);
}

TEST_F(AreaCommandTest, AFileThatCannotBeRewrittenGivesNoItemAndNoChange) {
  Areas("FECHOAREA ONE\nLINKS 2:5020/2\nFECHOAREA TWO\n");
  std::filesystem::create_directories(node_ / "areas.TMP");  // the temporary file's name
  const std::string before = node_.Read("areas.cfg");
  base_.posted.clear();
  Request("2:5020/2.0", "SECRET", {"+TWO", "-ONE"});
  Scan();
  EXPECT_TRUE(Replies().empty());
  EXPECT_EQ(node_.Read("areas.cfg"), before);
  const auto* two = static_cast<const TsFileecho*>(support::ListItem(setup().fileechos, 1));
  EXPECT_EQ(support::ListCount(two->subscriptions), 0);
  EXPECT_NE(Log().find("Unable create temporary file"), std::string::npos) << Log();
}

TEST_F(AreaCommandTest, ANameWithBlanksIsNeverForwardedNorWritten) {
  node_.Write("areas.cfg", "");
  Config(
      "NODE 2:5020/1 UPPASS +O5\nNODE 2:5020/2 SECRET +O5 \"Some Link\"\n"
      "UPLINK 2:5020/1 ALLFIX *\n");
  EXPECT_EQ(Ask({"+FOO 2:5020/9 -0", "+FOO\t2:5020/9"}),
            (std::vector<std::string>{"FOO 2:5020/9 -0: unknown fechoarea",
                                      "FOO\t2:5020/9: unknown fechoarea"}));
  EXPECT_FALSE(node_.Exists("FORWARD.DAT"));
  EXPECT_TRUE(base_.PostedTo("SysOp").empty());
}

}  // namespace
}  // namespace tessera::robot
