// replies_test.cc -- replies: one per rendering, the lists, meta commands and the attributes.
#include "robot/replies.h"

#include <gtest/gtest.h>

#include "robot/robot_test_support.h"

namespace tessera::robot {
namespace {

using testing::Netmail;

// Each test queues netmails with Request, runs them with Scan, and then looks at what was posted,
// at the log and at the temporary files. The nodes differ in level and flags, and the fileechos
// each stand for one relation to the link 2:5020/2.
class RepliesTest : public testing::RobotTest {
 protected:
  void SetUp() override {
    // The templates print different fields, so the expected lines also show which fields each kind
    // of item fills.
    Template("AREAFIX.TPL", "@headAreafix:\n@item@area@: @status@\n@footEnd of @area@.\n");
    Template("LIST.TPL", "@headList:\n@item[@status@] @area@ @areadesc@ (@security@/@from@)\n");
    Template("AVAIL.TPL", "@headAvail:\n@item@area@ @status@ @areadesc@ @security@ @from@\n");
    // For 2:5020/2 these give the status characters of %LIST: A is not subscribed (blank), B
    // subscribed at a fitting level (&), C asks for send level 50 against the link's 10 (+), D is
    // paused (-), E lies in a foreign group (-), and HIDDEN is left out of the list.
    node_.Write("areas.cfg", CrLf("FECHOAREA A\nDESC \"First\"\nGROUP A\nFLAGS -S5 -R5\n"
                                  "FECHOAREA B\nDESC \"Second\"\nGROUP A\nLINKS 2:5020/2\n"
                                  "FECHOAREA C\nGROUP A\nFLAGS -S50\nLINKS 2:5020/2\n"
                                  "FECHOAREA D\nGROUP A\nLINKS -2:5020/2\n"
                                  "FECHOAREA E\nGROUP Z\n"
                                  "FECHOAREA HIDDEN\nGROUP A\nFLAGS -V\n"));
    Config(
        "NODE 2:5020/1 UPPASS \"Uplink\"\n"
        "NODE 2:5020/2 SECRET %A +S10+W10+L2 \"Some Link\"\n"
        "NODE 2:5020/3 HOLDER %A &H +K \"Holding Link\"\n"
        "NODE 2:5020/4 CRASHER %A +C \"Crash Link\"\n"
        "UPLINK 2:5020/1 -L1 ALLFIX UP.ONE UP.TWO\n"
        "UPLINK 2:5020/1 -L3 ALLFIX UP.HIGH\n"
        "INCLUDE " +
        node_ / "areas.cfg" + "\n");
  }
};

TEST_F(RepliesTest, ResultsWaitForTheNextRenderingAndEachListIsAReplyOfItsOwn) {
  // The tear line ends the request, so both results fall into one reply, and its foot names the
  // last item, B.
  Request("2:5020/2.0", "SECRET", {"+A", "+B", "---"});
  // The result of -A is rendered before the list, and +E waits for the end of the request, so this
  // netmail alone gives three replies.
  Request("2:5020/2.0", "SECRET", {"-A", "%LIST", "+E"});
  Scan();
  EXPECT_EQ(Replies(), (std::vector<std::vector<std::string>>{
                           {"Areafix:", "A: linked", "B: already linked", "End of B."},
                           {"Areafix:", "A: unlinked", "End of A."},
                           {"List:", "[ ] A First (10/10)", "[&] B Second (10/10)",
                            "[+] C  (10/10)", "[-] D  (10/10)", "[-] E  (10/10)"},
                           {"Areafix:", "E: not linked, access denied", "End of E."}}));
  EXPECT_TRUE(Logged("*2:5020/2.0 request %LIST operation, run it."));
  // Every reply file was posted and deleted.
  EXPECT_FALSE(node_.Exists("temp/0.TMP"));
  // The numbers run on across requests: the first takes 0 and the second 1 to 3, so this is the
  // last file of the scan.
  EXPECT_FALSE(node_.Exists("temp/3.TMP"));
}

// Level 2 reaches the uplink entry with minimum 1 but not the one with 3, so UP.HIGH must be
// missing. The command is given in small letters once, to show that case does not matter.
TEST_F(RepliesTest, AvailListsTheUplinksWhoseLevelTheLinkReaches) {
  Request("2:5020/2.0", "SECRET", {"%avail"});
  Request("2:5020/3.0", "HOLDER", {"%AVAIL"});  // level 0 reaches no uplink: an empty list
  Scan();
  EXPECT_EQ(Replies(),
            (std::vector<std::vector<std::string>>{
                {"Avail:", "UP.ONE forward available Description not avaiable 1 2:5020/1.0",
                 "UP.TWO forward available Description not avaiable 1 2:5020/1.0"}}));
  EXPECT_EQ(Replies("Holding Link"), (std::vector<std::vector<std::string>>{{"Avail:"}}));
  EXPECT_TRUE(Logged("iGeneration report from: 2:5020/1.0 [2]"));
  EXPECT_TRUE(Logged("*2:5020/2.0 request %AVAIL operation, run it."));
}

// Node 3 is set to hold with the k flag and node 4 to crash, so each shows one attribute word and
// one form of the kludge.
TEST_F(RepliesTest, FlavourAndFlagsShapeTheAttributesAndTheKludge) {
  Request("2:5020/3.0", "HOLDER", {"+A"});
  Request("2:5020/4.0", "CRASHER", {"+A"});
  Scan();
  const std::vector<Netmail> hold = base_.PostedTo("Holding Link");
  // The assertion stops the test here, since hold[0] below would read past an empty vector.
  ASSERT_EQ(hold.size(), 1u);
  EXPECT_EQ(hold[0].attributes, "PVT LOC HLD");
  // The kludge is added before the lines of the reply file and is therefore the first body line.
  EXPECT_EQ(hold[0].body[0],
            "\x01"
            "FLAGS: K/S ");
  const std::vector<Netmail> crash = base_.PostedTo("Crash Link");
  ASSERT_EQ(crash.size(), 1u);
  EXPECT_EQ(crash[0].attributes, "PVT LOC CRA");
  EXPECT_EQ(crash[0].body[0],
            "\x01"
            "FLAGS: DIR ");
}

TEST_F(RepliesTest, AMetaCommandWithoutItsTemplateSaysSo) {
  // This file exists where ../secret points from the template directory, so "not found" has to
  // come from the check of the name and not from a missing file.
  node_.Write("secret.TPL", "@headThe sysop's notes\n");
  // NOPE is a proper name without a file; the second is refused for its dots and slash, the third
  // for its blank.
  Request("2:5020/2.0", "SECRET", {"%NOPE", "%../secret", "%HELP ME"});
  Scan();
  EXPECT_EQ(Replies(),
            (std::vector<std::vector<std::string>>{{"Meta command: NOPE not found"},
                                                   {"Meta command: ../secret not found"},
                                                   {"Meta command: HELP ME not found"}}));
  EXPECT_TRUE(Logged("*Request meta command NOPE not found, skip it."));
  EXPECT_TRUE(Logged("*Request meta command ../secret not found, skip it."));
}

TEST_F(RepliesTest, ALeftOverReplyFileIsNotSentAlong) {
  // Reply numbers start at 0 in a scan, so this is exactly the name the first reply will use.
  node_.Write("temp/0.TMP", "left over from a crashed run\r\n");
  Request("2:5020/2.0", "SECRET", {"+A"});
  Scan();
  EXPECT_EQ(Replies(),
            (std::vector<std::vector<std::string>>{{"Areafix:", "A: linked", "End of A."}}));
}

TEST_F(RepliesTest, AFailedPostIsLoggedAndItsFileDeleted) {
  // The fake message base now reports 3 for a post, the number that must turn up in the log line.
  base_.post_result = 3;
  Request("2:5020/2.0", "SECRET", {"+A"});
  Scan();
  EXPECT_TRUE(Logged("!Cannot post message. Error #3"));
  EXPECT_FALSE(node_.Exists("temp/0.TMP"));
}

}  // namespace
}  // namespace tessera::robot
