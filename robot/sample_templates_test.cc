// sample_templates_test.cc -- the replies the sample node's templates give.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "robot/robot_test_support.h"

namespace tessera::robot {
namespace {

// Sends requests through a whole scan with the sample node's templates and compares the reply text
// line by line. SetUp must choose the template directory before it calls Config, because Config
// writes that directory into TESSERA.CFG. A test then queues a request, scans, and reads the
// replies through Shown, which masks what changes with the clock. A change of wording in a sample
// template therefore needs the same change here.
class SampleTemplatesTest : public testing::RobotTest {
 protected:
  void SetUp() override {
    template_dir_ = TESSERA_SAMPLE_TEMPLATES;
    // Maria's link is in the LINKS of all three areas; in SAMPLE.NODELIST it is shortened to "2",
    // which takes zone and net from the address before it. SAMPLE.NEWS is no area of the node and
    // stands only on the UPLINK line, so asking for it has to be forwarded.
    Config(
        "NODE 2:5020/1 UPSTREAM %AB +A+O5 &H \"Ivan Petrov\"\n"
        "NODE 2:5020/2 SECRET2 %A +L1+S10+W10+O3 \"Maria Ivanova\"\n"
        "UPLINK 2:5020/1 -+-L1 ALLFIX SAMPLE.NEWS\n"
        "FECHOAREA SAMPLE.FILES\nDESC \"Files of the sample node\"\nGROUP A\n"
        "LINKS 2:5020/1 2:5020/2\n"
        "FECHOAREA SAMPLE.NODELIST\nDESC \"Nodelist segments\"\nFLAGS -S5 -R5\nGROUP A\n"
        "LINKS 2:5020/1 2\n"
        "FECHOAREA SAMPLE.PASS\nDESC \"Passthrough area\"\nFLAGS -0\nGROUP B\n"
        "LINKS 2:5020/1 2:5020/2\n");
  }
  // The replies to Maria, dates and times replaced by "DATE" and "TIME".
  std::vector<std::vector<std::string>> Shown() const {
    std::vector<std::vector<std::string>> shown = Replies("Maria Ivanova");
    for (auto& reply : shown) {
      for (std::string& line : reply) {
        line = std::regex_replace(line, std::regex("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}"), "DATE");
        // Needs two digits on both sides of the colon, so an address such as 2:5020/1.0 stays as
        // it is. A two-digit zone in the expected text would be masked too.
        line = std::regex_replace(line, std::regex("[0-9]{2}:[0-9]{2}"), "TIME");
      }
    }
    return shown;
  }
};

TEST_F(SampleTemplatesTest, ResultsListsAndHelp) {
  // Seven command lines give four replies: the four subscription lines share the first, and %LIST,
  // %AVAIL and %HELP get one each. The password is in lower case although the configuration has
  // SECRET2, so letter case must not matter.
  Request("2:5020/2.0", "secret2",
          {"+SAMPLE.NODELIST", "-SAMPLE.FILES", "+SAMPLE.NEWS", "+NO.SUCH", "%LIST", "%AVAIL",
           "%HELP"});
  Scan();
  const std::string version = " Tessera/W32 v1.00 alpha 14";
  const auto replies = Shown();
  // Stops the test here on a wrong count, since the checks below index up to replies[3].
  ASSERT_EQ(replies.size(), 4u) << Log();
  EXPECT_EQ(replies[0],
            (std::vector<std::string>{
                " Hello, this is the file-echo robot of the node.",
                " Results of your request, DATE TIME:", "",
                "   SAMPLE.NODELIST                      already linked",
                "   SAMPLE.FILES                         unlinked",
                "   SAMPLE.NEWS                          request forwarded to 2:5020/1.0",
                "   NO.SUCH                              unknown fechoarea", "",
                " Send %HELP for the commands, %LIST for the fileechos of this node.", version}));
  // The list shows the state after the lines above it ran: SAMPLE.FILES is blank because this same
  // request unlinked it. SAMPLE.PASS has Maria in its LINKS but is shown as [-] and not counted,
  // which leaves 1 linked area out of 3.
  EXPECT_EQ(
      replies[1],
      (std::vector<std::string>{
          " Fileechos of this node, DATE:", "",
          "   & you send and receive      + you receive only      * you send only",
          "   - paused, or not open to you (its group or its levels)",
          "     (blank) not subscribed", "",
          "   [ ] SAMPLE.FILES                   Files of the sample node",
          "   [&] SAMPLE.NODELIST                Nodelist segments",
          "   [-] SAMPLE.PASS                    Passthrough area", "",
          " 3 fileecho(s), 1 of them linked to you (2:5020/2.0).",
          " Send +<fileecho> to subscribe, -<fileecho> to unsubscribe, %HELP for more.", version}));
  EXPECT_EQ(replies[2],
            (std::vector<std::string>{
                " Fileechos your uplinks offer through this node, DATE:", "",
                "   SAMPLE.NEWS                    2:5020/1.0       Description not avaiable", "",
                " 1 fileecho(s). Send +<fileecho> to have one forwarded to you.", version}));
  // Of the help text only the length, the title and one command line are checked, so other lines
  // can be edited freely.
  ASSERT_GT(replies[3].size(), 10u);
  EXPECT_EQ(replies[3][0], " How to use the file-echo robot of this node");
  EXPECT_NE(
      std::find(replies[3].begin(), replies[3].end(),
                "   %PAUSE                  pause all your subscriptions (nothing is sent to you)"),
      replies[3].end());
}

TEST_F(SampleTemplatesTest, EmptyListsSaySo) {
  // Writes TESSERA.CFG anew over the one from SetUp, leaving a link but no uplink and no area.
  Config("NODE 2:5020/2 SECRET2 %A \"Maria Ivanova\"\n");
  Request("2:5020/2.0", "SECRET2", {"%AVAIL", "%LIST"});
  Scan();
  // The replies follow the order of the commands, %AVAIL before %LIST. There is no results reply,
  // as the request has no subscription line, and the empty lists end without the version line.
  EXPECT_EQ(Shown(),
            (std::vector<std::vector<std::string>>{
                {" Fileechos your uplinks offer through this node, DATE:", "",
                 "   None is offered at your link level."},
                {" Fileechos of this node, DATE:", "",
                 "   & you send and receive      + you receive only      * you send only",
                 "   - paused, or not open to you (its group or its levels)",
                 "     (blank) not subscribed", "", "   The node has no fileecho for you."}}));
}

}  // namespace
}  // namespace tessera::robot
