// forward_test.cc -- requests for fileechos the node lacks, passed on to an uplink.
#include "robot/forward.h"

#include <gtest/gtest.h>

#include <regex>

#include "robot/robot_test_support.h"
#include "support/list.h"

namespace tessera::robot {
namespace {

using testing::Netmail;

// Runs whole scans against a small node and checks what a forwarded request leaves behind: the
// reply to the link, the netmail to the uplink, the log and FORWARD.DAT. Each test sends commands
// through Ask, which returns the reply lines, and then inspects the message base and Database. The
// links and uplinks set up here differ in quota, level and flags, so that the choice of link and
// area decides which path is taken.
class ForwardTest : public testing::RobotTest {
 protected:
  // The first uplink takes only FIDO.* and asks for level 5; the second takes everything, so it
  // receives whatever the first turns down. Of the uplinks' own links, only the first has &H and
  // is on hold.
  void SetUp() override {
    Template("AREAFIX.TPL", "@item@area@: @status@\n");
    Config(
        "NODE 2:5020/1 UPPASS &H \"Uplink One\"\n"
        "NODE 2:5020/5 up5pass \"Uplink Five\"\n"
        "NODE 2:5020/2 SECRET +O2 \"Some Link\"\n"
        "NODE 2:5020/3 THIRD +O5-N \"Third Link\"\n"
        "NODE 2:5020/4 FOURTH \"No Forward\"\n"
        "NODE 2:5020/6 LOW +O5+L1 \"Low Level\"\n"
        "UPLINK 2:5020/1 -L5 ALLFIX FIDO.*\n"
        "UPLINK 2:5020/5 -+-C-P2:5020/1000.1 ALLFIX *\n");
  }
  std::vector<std::string> Ask(const std::string& from, const std::string& password,
                               const std::vector<std::string>& commands, const std::string& name) {
    Request(from, password, commands);
    Scan();
    const auto replies = Replies(name);
    // The last reply is the one to the latest request, should the link have several. No reply
    // gives an empty list, so the comparison in the test fails instead of reading past the end.
    return replies.empty() ? std::vector<std::string>{} : replies.back();
  }
  // FORWARD.DAT with the time values replaced by "T".
  std::string Database() const {
    // Only digits at the start of a line and followed by a blank are replaced, so "100 A.TWO
    // 2:5020/3.0" becomes "T A.TWO 2:5020/3.0" with its address intact. The captured line break is
    // put back by $1.
    return std::regex_replace(node_.Read("FORWARD.DAT"), std::regex("(^|\n)[0-9]+ "), "$1T ");
  }
};

// Both uplinks match FIDO.NEWS, so this shows that the earlier one wins. The link sets no +L and
// still passes the uplink's -L5.
TEST_F(ForwardTest, TheFirstUplinkOfferingTheAreaGetsTheRequest) {
  EXPECT_EQ(Ask("2:5020/2.0", "SECRET", {"+fido.news"}, "Some Link"),
            std::vector<std::string>{"FIDO.NEWS: request forwarded to 2:5020/1.0"});
  const std::vector<Netmail> sent = base_.PostedTo("SysOp");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].from_name, "Tessera+");
  EXPECT_EQ(sent[0].from_address, "2:5020/1000.0");
  EXPECT_EQ(sent[0].to_address, "2:5020/1.0");
  EXPECT_EQ(sent[0].subject, "UPPASS");
  EXPECT_EQ(sent[0].attributes, "PVT LOC K/S HLD");
  EXPECT_TRUE(sent[0].notice);
  EXPECT_EQ(sent[0].body, std::vector<std::string>{"+FIDO.NEWS"});  // hold: no FLAGS kludge
  // +N (the default) leaves the flag empty: the line ends with a blank.
  EXPECT_EQ(Database(), "T FIDO.NEWS 2:5020/2.0 \r\n");
  EXPECT_TRUE(Logged("*Fileecho: FIDO.NEWS - new status: request forwarded to 2:5020/1.0"));
  // The record is in memory at once, for the toss that creates the area.
  ASSERT_EQ(support::ListCount(setup().forwards), 1);
  const auto* forward = static_cast<const TsForward*>(support::ListItem(setup().forwards, 0));
  EXPECT_STREQ(forward->second, "FIDO.NEWS");
  EXPECT_EQ(+forward->fourth, nullptr);  // packed: compared as a copy
}

// The second uplink's options show in the message: the area has no plus, is in lower case and
// comes from the uplink's own sender address. Its link is not on hold, so the FLAGS line is
// present.
TEST_F(ForwardTest, LevelLowerCaseStrippedPlusAndTheFromAddress) {
  // +L1 is below the first uplink's -L5; the catch-all mask of the second takes it.
  EXPECT_EQ(Ask("2:5020/6.0", "LOW", {"+FIDO.X"}, "Low Level"),
            std::vector<std::string>{"FIDO.X: request forwarded to 2:5020/5.0"});
  const std::vector<Netmail> sent = base_.PostedTo("SysOp");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].from_address, "2:5020/1000.1");
  EXPECT_EQ(sent[0].subject, "UP5PASS");
  EXPECT_EQ(sent[0].attributes, "PVT LOC K/S");
  EXPECT_EQ(sent[0].body, (std::vector<std::string>{"\x01"
                                                    "FLAGS: DIR",
                                                    "fido.x"}));
  EXPECT_EQ(Database(), "T FIDO.X 2:5020/6.0 \r\n");
}

// Neither area matches FIDO.*, so both go to the second uplink, each in a netmail of its own. The
// removal of C.THREE is not forwarded, and the file lists A.TWO first although B.ONE was asked for
// first.
TEST_F(ForwardTest, TwoForwardsInOneRequestAndTheFlagOfALinkWithMinusN) {
  EXPECT_EQ(Ask("2:5020/3.0", "THIRD", {"+B.ONE", "+A.TWO", "-C.THREE"}, "Third Link"),
            (std::vector<std::string>{"B.ONE: request forwarded to 2:5020/5.0",
                                      "A.TWO: request forwarded to 2:5020/5.0",
                                      "C.THREE: unknown fechoarea"}));
  EXPECT_EQ(base_.PostedTo("SysOp").size(), 2u);
  EXPECT_EQ(Database(), "T A.TWO 2:5020/3.0 -0\r\nT B.ONE 2:5020/3.0 -0\r\n");
}

TEST_F(ForwardTest, DisabledLimitedAndFailedForwards) {
  // Two records for this link fill its quota of 2 before it asks.
  node_.Write("FORWARD.DAT", "1 OLD.ONE 2:5020/2.0 \r\n2 OLD.TWO 2:5020/2.0 \r\n");
  EXPECT_EQ(Ask("2:5020/2.0", "SECRET", {"+FIDO.NEW"}, "Some Link"),
            std::vector<std::string>{"FIDO.NEW: forward limit reached"});
  // This link has no +O, which leaves its quota at 0.
  EXPECT_EQ(Ask("2:5020/4.0", "FOURTH", {"+FIDO.NEW"}, "No Forward"),
            std::vector<std::string>{"FIDO.NEW: forward disabled"});
  EXPECT_TRUE(base_.PostedTo("SysOp").empty());
  EXPECT_EQ(node_.Read("FORWARD.DAT"), "1 OLD.ONE 2:5020/2.0 \r\n2 OLD.TWO 2:5020/2.0 \r\n");

  // Any result but 0 counts as a failed post. The record was written before the post, so it is
  // found in the file even though the link is told of an error.
  base_.post_result = 3;
  EXPECT_EQ(Ask("2:5020/3.0", "THIRD", {"+NEW.AREA"}, "Third Link"),
            std::vector<std::string>{"NEW.AREA: forward error"});
  EXPECT_TRUE(Logged("!Unable post forward message!"));
  EXPECT_NE(Database().find("T NEW.AREA 2:5020/3.0 -0\r\n"), std::string::npos);  // it stays
}

TEST_F(ForwardTest, AnUplinkThatIsNoLinkIsRefused) {
  // The setup has to be loaded before its uplink can be altered in memory. Item 1 is the catch-all
  // uplink, the only one that matches ANY; with node 99 its address belongs to no link.
  Reload();
  auto* uplink = static_cast<TsUplink*>(support::ListItem(setup().uplinks, 1));
  uplink->address.node = 99;
  EXPECT_EQ(Ask("2:5020/3.0", "THIRD", {"+ANY"}, "Third Link"),
            std::vector<std::string>{"ANY: forward error"});
  EXPECT_TRUE(Logged("!Unknown uplink 2:5020/99.0. Forward reject!"));
  // The uplink's link is looked up before a record is made, so the file is never created.
  EXPECT_FALSE(node_.Exists("FORWARD.DAT"));
}

// This configuration replaces the one from SetUp. The link has a quota, but with no uplink
// ForwardRequest returns an empty status, and the reply is the ordinary one for an unknown area.
TEST_F(ForwardTest, WithoutUplinksTheAreaIsUnknown) {
  Config("NODE 2:5020/2 SECRET +O2 \"Some Link\"\n");
  EXPECT_EQ(Ask("2:5020/2.0", "SECRET", {"+FIDO.NEWS"}, "Some Link"),
            std::vector<std::string>{"FIDO.NEWS: unknown fechoarea"});
  EXPECT_FALSE(node_.Exists("FORWARD.DAT"));
}

}  // namespace
}  // namespace tessera::robot
