// purge_e2e_test.cc -- PURGE asking the fake mailer and rewriting passtrou.dat.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/test_node.h"

namespace tessera::tests {
namespace {

std::string Upper(const std::string& text) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

class PurgeTest : public testing::Test {
 protected:
  void SetUp() override {
    node_.AddPlugin("FAKEMAIL.DLL");
    for (const char* file : {"files/pass/LIVE.ZIP", "files/pass/OTHER.ZIP", "files/pass/gone.zip",
                             "files/keep/KEPT.ZIP"}) {
      node_.WriteFile(file, "data");
    }
  }

  void WriteConfig(const std::vector<std::string>& extra) {
    std::vector<std::string> lines = {
        "ADDRESS 1:100/5",  // a second own address, outside the main zone
        "FECHOAREA PASS",  "PATH " + node_.Path("files/pass"), "FLAGS -0",
        "FECHOAREA KEEP",  "PATH " + node_.Path("files/keep")};
    lines.insert(lines.end(), extra.begin(), extra.end());
    node_.WriteConfig(lines);
  }

  TestNode node_;
};

TEST_F(PurgeTest, DecidesLiveEraseMissedAndRewritesTheList) {
  WriteConfig({"MAILER_MODE fake"});
  node_.WriteFile("passtrou.dat",
                  "; waiting passthrough files\r\n"
                  "PASS LIVE.ZIP\r\n"
                  "\r\n"
                  "pass gone.zip\r\n"
                  "PASS OTHER.ZIP\r\n"
                  "PASS MISSING.ZIP\r\n"
                  "KEEP KEPT.ZIP\r\n"
                  "UNKNOWN X.ZIP\r\n");
  // LIVE.ZIP waits in the main zone's outbound, OTHER.ZIP in zone 1's.
  node_.WriteFile("QUEUED.LST", "outbound LIVE.ZIP\noutbound.001 OTHER.ZIP\n");
  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;

  EXPECT_EQ(node_.ReadFile("passtrou.dat"), "PASS LIVE.ZIP\r\nPASS OTHER.ZIP\r\n");
  EXPECT_TRUE(node_.Exists("files/pass/LIVE.ZIP"));
  EXPECT_TRUE(node_.Exists("files/pass/OTHER.ZIP"));
  EXPECT_FALSE(node_.Exists("files/pass/gone.zip"));
  EXPECT_TRUE(node_.Exists("files/keep/KEPT.ZIP"));  // its fileecho is not passthrough

  // Configured directories are upper-cased words.
  const std::string upper_dir = Upper(node_.Path("files/pass"));
  const std::string outbound = Upper(node_.Path("outbound"));
  EXPECT_NE(FindLine(result.log, "% STAMP  " + upper_dir + "/GONE.ZIP not linked, erasing .."), -1);
  EXPECT_NE(FindLine(result.log, "% STAMP  " + upper_dir + "/MISSING.ZIP not linked, erasing .."),
            -1);
  EXPECT_EQ(FindLine(result.log, "KEPT.ZIP"), -1);
  // The zone-1 address gets its directory from the mailer; the main zone uses OUTBOUND.
  EXPECT_NE(FindLine(result.log, "fake getdirectory 1:100/5.0 -> " + outbound + ".001"), -1);
  EXPECT_NE(
      FindLine(result.log, "fake purge " + outbound + " " + upper_dir + "/LIVE.ZIP zone=2 queued"),
      -1);

  EXPECT_NE(result.console.find("Reading passtroug data file ..."), std::string::npos);
  EXPECT_NE(result.console.find("Verifing: LIVE.ZIP                [PASS]"), std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("[ LIVE ]"), std::string::npos);
  EXPECT_NE(result.console.find("[ ERASE ]"), std::string::npos);
  EXPECT_NE(result.console.find("[ MISSED ]"), std::string::npos);
}

// passtrou.dat is a plain text file in the node folder: whatever it names, the purge
// deletes only plain file names inside the directory of a passthrough fileecho.
TEST_F(PurgeTest, EntriesNamingAnythingButAFileOfTheFileechoDeleteNothing) {
  WriteConfig({"MAILER_MODE fake", "FECHOAREA NOPATH", "FLAGS -0"});
  node_.WriteFile("victim.txt", "data");  // outside every fileecho
  const std::string absolute = node_.Path("files/keep/KEPT.ZIP");
  const std::vector<std::string> refused = {"PASS ../../VICTIM.TXT",
                                            "PASS ..\\..\\VICTIM.TXT",
                                            "PASS " + Upper(absolute),
                                            "PASS ..",
                                            "PASS .",
                                            "PASS C:VICTIM.TXT",
                                            "PASS ",
                                            "NOPATH VICTIM.TXT"};
  std::string list;
  for (const std::string& entry : refused) list += entry + "\r\n";
  list += "../PASS victim.txt\r\nPASS gone.zip\r\n";
  node_.WriteFile("passtrou.dat", list);

  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_TRUE(node_.Exists("victim.txt"));
  EXPECT_TRUE(node_.Exists("files/keep/KEPT.ZIP"));
  EXPECT_TRUE(node_.Exists("files/pass"));
  EXPECT_FALSE(node_.Exists("files/pass/gone.zip"));
  EXPECT_FALSE(node_.Exists("passtrou.dat"));  // refused entries are dropped from the list

  for (const std::string& entry : refused) {
    EXPECT_NE(FindLine(result.log, "), nothing deleted: " + entry), -1) << entry;
  }
  EXPECT_EQ(LinesWith(result.log, "! STAMP  Refused passtrou.dat entry (").size(), refused.size());
  EXPECT_NE(FindLine(result.log, "(fileecho without a directory), nothing deleted: NOPATH"), -1);
  EXPECT_EQ(LinesWith(result.log, "% STAMP").size(), 1u);  // gone.zip only
}

TEST_F(PurgeTest, ListIsRemovedWhenEveryFileWasDeleted) {
  WriteConfig({"MAILER_MODE fake"});
  node_.WriteFile("passtrou.dat", "PASS gone.zip\r\n;comment\r\n");
  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_FALSE(node_.Exists("passtrou.dat"));
  EXPECT_FALSE(node_.Exists("files/pass/gone.zip"));
}

TEST_F(PurgeTest, MissingListDeletesNothingAndStaysAbsent) {
  WriteConfig({"MAILER_MODE fake"});
  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_FALSE(node_.Exists("passtrou.dat"));
  EXPECT_TRUE(node_.Exists("files/pass/gone.zip"));
}

TEST_F(PurgeTest, EraseLinesNeedTildeInLogchars) {
  WriteConfig({"MAILER_MODE fake", "LOGCHARS !*+"});
  node_.WriteFile("passtrou.dat", "PASS gone.zip\r\n");
  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_FALSE(node_.Exists("files/pass/gone.zip"));
  EXPECT_EQ(FindLine(result.log, "not linked, erasing"), -1);
  EXPECT_NE(FindLine(result.log, "+ STAMP  Purging started."), -1);
}

TEST_F(PurgeTest, MailerWithoutPurgeFunctionLeavesEverything) {
  node_.AddPlugin("QUEUEONL.DLL");
  WriteConfig({"MAILER_MODE queueonly"});
  node_.WriteFile("passtrou.dat", "PASS gone.zip\r\n");
  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "! STAMP  Purge function in current mailer mode not found!"), -1);
  // Accepted and bound, but without vinit: no "Load:" line.
  EXPECT_EQ(FindLine(result.log, "(QUEUEONL.DLL)"), -1);
  EXPECT_EQ(node_.ReadFile("passtrou.dat"), "PASS gone.zip\r\n");
  EXPECT_TRUE(node_.Exists("files/pass/gone.zip"));
}

TEST_F(PurgeTest, ReceiveOnlyModeChecksNothing) {
  WriteConfig({});
  node_.WriteFile("passtrou.dat", "PASS gone.zip\r\n");
  const RunResult result = node_.Run({"PURGE"});
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(FindLine(result.log, "Mailer mode don't give. Switching to receive only mode!"), -1);
  EXPECT_NE(FindLine(result.log, "+ STAMP  Purging stopped."), -1);
  EXPECT_EQ(node_.ReadFile("passtrou.dat"), "PASS gone.zip\r\n");
  EXPECT_TRUE(node_.Exists("files/pass/gone.zip"));
}

}  // namespace
}  // namespace tessera::tests
