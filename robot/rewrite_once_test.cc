// rewrite_once_test.cc -- one rewrite per file and request gives what a rewrite per command gives.
#include <gtest/gtest.h>

#include "robot/area_command.h"
#include "robot/robot_test_support.h"
#include "support/address.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

using testing::LoadedConfig;
using testing::NodeFolder;

// The remainders mix the cases a rewrite has to handle: i = 1 has the link among others on one
// line, i = 2 has it paused on a line of its own, i = 3 has no links, and every fifth area ends in
// a comment. The groups go round A, B, C.
std::string Areas() {
  std::string areas;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "AREA" + std::to_string(100 + i);
    areas += "FechoArea " + name + "\r\nGroup " + std::string(1, "ABC"[i % 3]) + "\r\n";
    if (i % 4 == 1) areas += "LINKS 2:5020/7 2:5020/2 8\r\n";
    if (i % 4 == 2) areas += "LINKS -2:5020/2\r\nLINKS 2:5020/7\r\n";
    if (i % 5 == 0) areas += "; no links yet\r\n";
  }
  return areas;
}

// Just these lines are compared, since the two runs write their files a different number of times
// and start their commands differently.
std::vector<std::string> StatusLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log) {
    if (line.rfind("*Fileecho: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

class RewriteOnceTest : public testing::RobotTest {};

TEST_F(RewriteOnceTest, AllAndPauseRewriteEachFileOnceWithTheSameResult) {
  const std::string nodes =
      "NODE 2:5020/2 SECRET %AB \"Some Link\"\nNODE 2:5020/7\nNODE 2:5020/8\n";
  node_.Write("areas.cfg", Areas());
  Config(nodes + "INCLUDE " + node_ / "areas.cfg" + "\n");
  // AREA103 starts without links, is joined by %ALL and then left again, so one pending rewrite
  // has to absorb both changes before the pause runs.
  Request("2:5020/2.0", "SECRET", {"%ALL", "-AREA103", "%PAUSE"});
  Scan();
  const std::string batched = node_.Read("areas.cfg");
  const std::vector<std::string> batched_log = StatusLines(log_.lines());
  EXPECT_EQ(node_.Read("areas.BAK"), Areas());  // the file as it was before the request
  // The commands touch 20 areas of groups A and B, then AREA103, then the 25 still subscribed, 46
  // in all; a short log would mean that equal results prove little.
  ASSERT_GT(batched_log.size(), 40u) << Log();
  config_.reset();

  // The same commands on a copy, its file rewritten after every single one.
  NodeFolder copy;
  copy.Write("areas.cfg", Areas());
  copy.Write("TESSERA.CFG",
             CrLf("ADDRESS 2:5020/1000\n" + nodes + "INCLUDE " + copy / "areas.cfg" + "\n"));
  support::testing::LogCapture log;
  LoadedConfig config(copy.path());
  ScanContext context(config.setup(), config.lines(), base_);
  // Qualified, because inside the fixture the plain name is the method that queues a netmail.
  robot::Request request;
  ASSERT_TRUE(support::ParseAddress("2:5020/2", &request.from));
  request.to = request.from;
  request.link = FindLink(config.setup(), request.from);
  // Replays one command for many areas. The names are collected before the first command runs,
  // because the commands change the very subscriptions they are chosen by.
  auto each = [&](char sign, CommandMode mode, bool subscribed_only) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < support::ListCount(config.setup().fileechos); ++i) {
      const auto* fileecho =
          static_cast<const TsFileecho*>(support::ListItem(config.setup().fileechos, i));
      const bool subscribed = FindSubscription(*fileecho, *request.link) != nullptr;
      // Without the subscription filter, leaving out group C does what the link's %AB does for
      // %ALL.
      if (subscribed_only ? subscribed : fileecho->group[0] != 'C') names.push_back(fileecho->name);
    }
    for (const std::string& name : names) {
      AreaCommand(context, request, sign + name, mode);
      // Writing inside the loop is the point of this run: each command meets a file that already
      // holds the one before.
      context.files.WriteChanges(context.Index());
    }
  };
  each('+', CommandMode::kNormal, false);
  AreaCommand(context, request, "-AREA103", CommandMode::kNormal);
  context.files.WriteChanges(context.Index());
  // The pause also takes in the six group C areas the link had from the start, which the first
  // pass left out.
  each('-', CommandMode::kPause, true);

  EXPECT_EQ(batched, copy.Read("areas.cfg"));
  EXPECT_EQ(batched_log, StatusLines(log.lines()));
}

}  // namespace
}  // namespace tessera::robot
