// scan_test.cc -- SCAN picking requests, refusing strangers and wrong passwords, keeping +P.
#include "robot/scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "robot/robot_test_support.h"
#include "support/text.h"

namespace tessera::robot {
namespace {

using testing::Netmail;

// Runs SCAN over the in-memory netmail area with real configuration files in a temporary folder,
// and checks what is answered, killed, logged and left on disk. SetUp provides an uplink, an
// ordinary link and a +P link, and keeps the areas in an included file whose changes can be
// watched. A test queues its requests, which are numbered from 2, scans, and compares the results.
// Tests that scan again call Reload first, so the next run starts from the files and not from the
// configuration in memory.
class ScanTest : public testing::RobotTest {
 protected:
  void SetUp() override {
    // Short templates give one predictable line per result, such as "BETA linked" under
    // "Results:".
    Template("AREAFIX.TPL", "@headResults:\n@item@area@ @status@\n");
    Template("LIST.TPL", "@item@status@ @area@\n");
    // ALPHA is linked to the uplink alone, and BETA has no LINKS line at all, so a subscription to
    // BETA has to add one.
    node_.Write("areas.cfg", CrLf("FECHOAREA ALPHA\nGROUP A\nLINKS 2:5020/1\n"
                                  "FECHOAREA BETA\nGROUP A\n"));
    Config(
        "NODE 2:5020/1 UPPASS %A \"Uplink Sysop\"\n"
        "NODE 2:5020/2 Secret %A \"Some Link\"\n"
        "NODE 2:5020/3 KEEPER %A +P \"Keeping Link\"\n"
        "INCLUDE " +
        node_ / "areas.cfg" + "\n");
  }
};

// The requests get the numbers 2 to 5 and only 2 qualifies. The others each miss one condition: an
// address of the node, no RCV attribute, a robot name.
TEST_F(ScanTest, ARequestToARobotNameAtAnOwnAddressIsAnswered) {
  Request("2:5020/2.0", "SECRET", {"+BETA"}, "tessera");                   // any letter case
  Request("2:5020/2.0", "SECRET", {"+BETA"}, "Tessera", "2:5020/1000.7");  // not our point
  Request("2:5020/2.0", "SECRET", {"+BETA"}, "Tessera", "2:5020/1000.1", "PVT RCV");
  Request("2:5020/2.0", "SECRET", {"+BETA"}, "Somebody");
  Scan();
  ASSERT_EQ(Replies().size(), 1u) << Log();
  EXPECT_EQ(Replies()[0], (std::vector<std::string>{"Results:", "BETA linked"}));
  EXPECT_EQ(base_.killed, std::vector<int32_t>{2});
  EXPECT_EQ(base_.messages.size(), 3u);
  EXPECT_TRUE(Logged("IRequest from 2:5020/2.0"));
  EXPECT_TRUE(Logged("*Kill message: 2.MSG"));
  EXPECT_TRUE(Logged("+Scanning library started ..."));
  EXPECT_TRUE(Logged("+Scanning library stopped."));
  // The break flag goes off and on once, for the one request; the three messages passed over leave
  // no entry.
  EXPECT_EQ(base_.breaks, (std::vector<std::string>{"disabled", "restored"}));
}

TEST_F(ScanTest, TheReplyComesFromTheAddressTheRequestWentTo) {
  Request("2:5020/2.0", "secret", {"+BETA"}, "ALLFIX", "2:5020/1000.1");
  Scan();
  const std::vector<Netmail> posts = base_.PostedTo("Some Link");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].from_name, "Tessera");
  EXPECT_EQ(posts[0].from_address, "2:5020/1000.1");
  EXPECT_EQ(posts[0].to_address, "2:5020/2.0");
  EXPECT_EQ(posts[0].attributes, "PVT LOC");
  // The literal is split after \x01 because the F of FLAGS is a hexadecimal digit and would
  // otherwise become part of the escape.
  EXPECT_EQ(posts[0].body[0],
            "\x01"
            "FLAGS: DIR ");
  EXPECT_EQ(posts[0].directory, support::Upper(node_ / "reply"));  // words are upper case
  EXPECT_FALSE(posts[0].notice);
}

TEST_F(ScanTest, StrangersAndWrongPasswordsGetTwoMessagesAndChangeNothing) {
  const std::string config = node_.Read("TESSERA.CFG");
  const std::string areas = node_.Read("areas.cfg");
  node_.Write("FORWARD.DAT", "1 OLD 2:5020/2.0 \r\n");
  // The first sender is in no NODE line; the second is a known link with a wrong password. Both
  // add commands that would change or list areas if they were run.
  Request("2:5020/9.0", "", {"+BETA", "%LIST"});
  Request("2:5020/3.0", "WRONG", {"+BETA", "%LIST", "-ALPHA"});
  Scan();
  EXPECT_EQ(node_.Read("TESSERA.CFG"), config);
  EXPECT_EQ(node_.Read("areas.cfg"), areas);
  EXPECT_EQ(node_.Read("FORWARD.DAT"), "1 OLD 2:5020/2.0 \r\n");
  // A backup is the first step of a rewrite, so its absence shows that none was begun.
  EXPECT_FALSE(node_.Exists("areas.BAK"));
  // Both killed, the +P link's too; nothing else was posted.
  EXPECT_EQ(base_.killed, (std::vector<int32_t>{2, 3}));
  // The fake stores a message anew when it is posted right after the kill of its number, so an
  // empty area also shows that the +P request was not put back.
  EXPECT_TRUE(base_.messages.empty());
  const std::vector<Netmail>& posts = base_.posted;
  // Two posts per request: an even index is the notice to the node's own sysop, the odd one after
  // it the refusal to the sender.
  ASSERT_EQ(posts.size(), 4u);
  for (const Netmail& post : posts) {
    EXPECT_EQ(post.from_name, "Tessera");
    EXPECT_EQ(post.from_address, "2:5020/1000.0");
    EXPECT_EQ(post.to_name, "Sysop");
    EXPECT_TRUE(post.notice);
    // The second request names ALPHA, and no refusal may repeat the name of an area.
    for (const std::string& line : post.body) EXPECT_EQ(line.find("ALPHA"), std::string::npos);
  }
  EXPECT_EQ(posts[0].to_address, "2:5020/1000.0");
  EXPECT_EQ(posts[0].subject, "Unknown link requested audit.");
  EXPECT_EQ(posts[0].attributes, "PVT LOC RCV");
  EXPECT_EQ(posts[0].body, (std::vector<std::string>{
                               "Tessera detected request of audit from unknown link - 2:5020/9.0",
                               "", "Access is denied!"}));
  EXPECT_EQ(posts[1].to_address, "2:5020/9.0");
  EXPECT_EQ(posts[1].subject, "You not listed on my system!");
  EXPECT_EQ(posts[1].attributes, "PVT LOC HLD");
  EXPECT_EQ(posts[1].body,
            (std::vector<std::string>{"You not listed in my config, and your access is denied.",
                                      "Contact to SysOp for fix it!"}));
  EXPECT_EQ(posts[2].subject, "Get request to audit with incorrect password.");
  EXPECT_EQ(posts[2].attributes, "PVT LOC RCV");
  EXPECT_EQ(posts[2].body,
            (std::vector<std::string>{
                "Tessera detected request of audit from link - 2:5020/3.0 with incorrect password!",
                "", "Access is denied!"}));
  EXPECT_EQ(posts[3].to_address, "2:5020/3.0");
  EXPECT_EQ(posts[3].subject, "Incorrect password!");
  EXPECT_EQ(posts[3].body,
            (std::vector<std::string>{"You request audit with me, but send me incorrect password.",
                                      "Contact to SysOp for fix it this problem.", "",
                                      "Access is denied!"}));
  EXPECT_TRUE(Logged("IRequest from 2:5020/9.0 [unknown link]"));
  EXPECT_TRUE(Logged("*Unknown link request audit. Ignored!"));
  EXPECT_TRUE(Logged("IRequest from 2:5020/3.0"));
  EXPECT_TRUE(Logged("*Link send incorrect password. Ignored!"));
  EXPECT_TRUE(Logged("*Kill message: 3.MSG"));
  // No log line about a fileecho may appear, as the commands of a refused request are not run.
  EXPECT_EQ(Log().find("Fileecho:"), std::string::npos);
}

TEST_F(ScanTest, KludgesAreSkippedAndTheTearLineEndsTheCommands) {
  // The line starting with \x01 is passed over, the spaces around +BETA are dropped, and -ALPHA
  // comes after the tear line. Had it run, the first reply would hold a line for ALPHA as well.
  Request("2:5020/2.0", "SECRET",
          {"\x01MSGID: 2:5020/2 12345678", "  +BETA  ", "--- GoldED", "-ALPHA"});
  Request("2:5020/2.0", "SECRET", {"+ALPHA"});  // no tear line: answered all the same
  Scan();
  ASSERT_EQ(Replies().size(), 2u);
  EXPECT_EQ(Replies()[0], (std::vector<std::string>{"Results:", "BETA linked"}));
  EXPECT_EQ(Replies()[1], (std::vector<std::string>{"Results:", "ALPHA linked"}));
}

TEST_F(ScanTest, APlusPRequestStaysMarkedAndIsNotTakenAgain) {
  const int32_t number =
      Request("2:5020/3.0", "KEEPER", {"+BETA"}, "Tessera", "2:5020/1000.0", "PVT");
  Scan();
  // The message is still there because it was posted again under its number, now with RCV added
  // and its body unchanged.
  ASSERT_EQ(base_.messages.count(number), 1u);
  EXPECT_EQ(base_.messages[number].attributes, "PVT RCV");
  EXPECT_EQ(base_.messages[number].body, std::vector<std::string>{"+BETA"});
  EXPECT_FALSE(Logged("*Kill message: 2.MSG"));
  ASSERT_EQ(Replies("Keeping Link").size(), 1u);

  // Cleared so that whatever is found after the second scan was posted by it. RCV now keeps the
  // message from being taken as a request.
  base_.posted.clear();
  Reload();
  Scan();
  EXPECT_TRUE(base_.posted.empty());
}

// A full disk: a request whose changes could not be written, or whose reply could not be
// posted, is not killed; the next scan runs it again.
TEST_F(ScanTest, ARequestThatCouldNotBeWrittenOrAnsweredStaysForTheNextScan) {
  // A directory under the backup's name blocks the first step of the rewrite, which stands in for
  // the full disk.
  std::filesystem::create_directories(node_ / "areas.bak");  // the backup cannot be written
  const int32_t number = Request("2:5020/2.0", "SECRET", {"+BETA"});
  Scan();
  EXPECT_TRUE(base_.killed.empty());
  EXPECT_TRUE(Logged("!Request " + std::to_string(number) +
                     ".MSG kept for the next scan: its changes could not be written"))
      << Log();
  std::filesystem::remove(node_ / "areas.bak");

  // The fake still records the post but returns this error. The backup can be written again, so
  // this run saves the subscription and only the reply fails.
  base_.post_result = 3;
  Reload();
  Scan();
  EXPECT_TRUE(base_.killed.empty());
  EXPECT_TRUE(Logged("!Request " + std::to_string(number) +
                     ".MSG kept for the next scan: a reply could not be posted"))
      << Log();
  // The new Links line is in the file although the request was kept, so the next run meets its own
  // earlier change.
  EXPECT_NE(node_.Read("areas.cfg").find("FECHOAREA BETA\r\nGROUP A\r\nLinks     2:5020/2.0"),
            std::string::npos)
      << node_.Read("areas.cfg");

  base_.post_result = 0;
  base_.posted.clear();
  Reload();
  Scan();
  EXPECT_EQ(base_.killed, std::vector<int32_t>{number});
  // Running the request a third time gives "already linked" and no second subscription, which is
  // why a kept request can be repeated.
  EXPECT_EQ(Replies(),
            (std::vector<std::vector<std::string>>{{"Results:", "BETA already linked"}}));
}

TEST_F(ScanTest, GapsArePassedByTheirHeaders) {
  Request("2:5020/2.0", "SECRET", {"+BETA"});
  // Number 40 copies the request but is addressed to SysOp, so its body is read and no second
  // reply follows.
  base_.messages[40] = base_.messages[2];
  base_.messages[40].to_name = "SysOp";
  Scan();
  // The fake counts a body only in ReadMessage, so reading the headers of 3 to 39 adds nothing.
  EXPECT_EQ(base_.bodies_read, 2);  // 2.msg and 40.msg, not the gap between
  EXPECT_EQ(Replies().size(), 1u);
}

TEST_F(ScanTest, AnEmptyAreaLogsOnlyTheStartAndTheStop) {
  Scan();
  // The whole log is compared, so one extra line would fail the test.
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"+Scanning library started ...",
                                                    "+Scanning library stopped."}));
  // With no request to handle, the break flag is left alone.
  EXPECT_TRUE(base_.breaks.empty());
}

}  // namespace
}  // namespace tessera::robot
