// toss_new_fileecho_e2e_test.cc -- tessera TOSS creates the fileecho an uplink's TIC names:
// TESSERA.CFG before and after, the file stored in it and sent to the forwarded requesters,
// the next run reading it; each refusal; the unique-directory counter; FILES.BBS over runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text.h"
#include "tests/toss_node.h"

namespace tessera::tests {
namespace {

using Lines = std::vector<std::string>;

// The node of TossNode with the uplink 2:5020/60 (+A) whose new fileechos get the group N in
// files, the hatch address 2:5020/999 and the link 2:5020/1, and the link 2:5020/61 without A.
class NewFileechoE2eTest : public testing::Test {
 protected:
  TestNode& node() { return toss_.node(); }
  void Config(const Lines& extra = {}) {
    Lines lines = {"NODE 2:5020/60 PW60 +A \"Uplink\"", "NODE 2:5020/61 PW61 \"No A\"",
                   "NEWAREAGROUP 2:5020/60 N $" + node().Path("files") + " 2:5020/999 2:5020/1",
                   "NEWAREAGROUP 2:5020/61 M $" + node().Path("files")};
    lines.insert(lines.end(), extra.begin(), extra.end());
    toss_.Config(lines);
  }
  // A TIC from the uplink (or `from`, with its password) for `area`.
  void UplinkTic(const std::string& name, const std::string& file, const std::string& area,
                 const std::string& from = "2:5020/60", const std::string& password = "pw60") {
    toss_.Tic(
        name, file, "contents of " + file,
        {"Area " + area, "Areadesc New area", "From " + from, "Origin " + from, "Pw " + password});
  }
  std::string ConfigText() { return node().ReadFile("TESSERA.CFG"); }

  TossNode toss_;
};

TEST_F(NewFileechoE2eTest, TheFileechoIsCreatedStoredIntoAndSentToTheRequesters) {
  Config();
  node().WriteFile("FORWARD.DAT", "1000 NEW.AREA 2:5020/59.0 \r\n1001 OTHER.AREA 2:5020/1.0 \r\n");
  UplinkTic("new.tic", "new.zip", "NEW.AREA");
  const std::string before = ConfigText();
  const RunResult first = toss_.Toss();
  ASSERT_EQ(first.exit_code, 0) << first.console;

  const std::string path = support::Upper(node().Path("files")) + "/NEWAREA";
  EXPECT_EQ(ConfigText(), before +
                              "\r\nFechoArea NEW.AREA\r\n"
                              "Desc      \"New area\"\r\n"
                              "Group     N\r\n"
                              "Path      " +
                              path +
                              "\r\n"
                              "Flags     -P2:5020/999.0\r\n"
                              "Links     2:5020/60.0 59 1\r\n");
  EXPECT_EQ(node().ReadFile("files/NEWAREA/NEW.ZIP"), "contents of new.zip");
  EXPECT_EQ(node().ReadFile("FORWARD.DAT"), "1001 OTHER.AREA 2:5020/1.0 \r\n");
  EXPECT_NE(FindLine(first.log, "I STAMP  Create new fecho: NEW.AREA"), -1);
  for (int link : {59, 1}) {
    const Lines flow = toss_.FlowLines(link);
    ASSERT_EQ(flow.size(), 2u) << link << ": " << toss_.Flow(link);
    EXPECT_EQ(flow[0], node().Path("files/NEWAREA/NEW.ZIP"));
    const std::string tic = TossNode::ReadPath(flow[1].substr(1));
    EXPECT_NE(tic.find("Area NEW.AREA\r\n"), std::string::npos) << tic;
  }
  EXPECT_EQ(toss_.Flow(60), "");  // the uplink sent it

  // The next run reads the fileecho from TESSERA.CFG (the index is stale) and tosses into it.
  UplinkTic("more.tic", "more.zip", "NEW.AREA");
  const RunResult second = toss_.Toss();
  ASSERT_EQ(second.exit_code, 0) << second.console;
  const int start = static_cast<int>(first.log.size());
  EXPECT_NE(FindLine(second.log, "* STAMP  CORE.DLL: Save index config file.", start), -1);
  EXPECT_NE(FindLine(second.log, "I STAMP  CORE.DLL: 2 fileechos sucessfully reading.", start), -1);
  EXPECT_EQ(FindLine(second.log, "Create new fecho", start), -1);
  EXPECT_EQ(node().ReadFile("files/NEWAREA/MORE.ZIP"), "contents of more.zip");
  EXPECT_EQ(toss_.FlowLines(59).size(), 4u);
}

TEST_F(NewFileechoE2eTest, EachRefusalLeavesTheConfigurationAsItWas) {
  Config();
  const struct {
    const char* tic;
    std::string area, from, password, line;
  } refusals[] = {
      {"NOGROUP.TIC", "NO.GROUP", "2:5020/1", "",
       "! STAMP  Uplink don't have parameters for creating new fechoarea (NEWAREAGROUP) "
       "[2:5020/1.0]"},
      {"NOACCESS.TIC", "NO.ACCESS", "2:5020/61", "pw61",
       "! STAMP  Uplink [2:5020/61.0] don't access for create new fecho"},
      {"CONTROL.TIC", "NEW\tAREA", "2:5020/60", "pw60",
       "! STAMP  Fechoarea name \"NEW AREA\" holds blanks, control characters or more than 36 "
       "characters, new fecho not created"},
      {"LONG.TIC", std::string(37, 'L'), "2:5020/60", "pw60",
       "! STAMP  Fechoarea name \"" + std::string(37, 'L') +
           "\" holds blanks, control characters or more than 36 characters, new fecho not created"},
      {"NODIR.TIC", "...", "2:5020/60", "pw60",
       "! STAMP  Fechoarea name ... gives no directory name, new fecho not created"},
  };
  for (const auto& refusal : refusals) {
    UplinkTic(refusal.tic,
              std::string(refusal.tic).substr(0, std::string(refusal.tic).find(".")) + ".ZIP",
              refusal.area, refusal.from, refusal.password);
  }
  const std::string before = ConfigText();
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(ConfigText(), before);
  for (const auto& refusal : refusals) {
    EXPECT_NE(FindLine(result.log, refusal.line), -1) << refusal.tic;
    EXPECT_TRUE(toss_.Has(std::string("bad/") + refusal.tic)) << refusal.tic;
  }
  EXPECT_EQ(FindLine(result.log, "Create new fecho"), -1);
  EXPECT_EQ(toss_.Names("files"), Lines{"FIDO"});  // as CORE.DLL made it
}

TEST_F(NewFileechoE2eTest, ADirectoryAnotherFileechoHasGetsTheCounter) {
  Config(
      {"FECHOAREA ABCDEFGH.IJK", "PATH " + node().Path("files/ABCDEFGH.IJK"), "LINKS 2:5020/58"});
  UplinkTic("new.tic", "new.zip", "ABCDEFGHIJK");
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_NE(ConfigText().find("\r\nPath      " + support::Upper(node().Path("files")) +
                              "/ABCDEFGH.IJ0\r\n"),
            std::string::npos)
      << ConfigText();
  EXPECT_EQ(node().ReadFile("files/ABCDEFGH.IJ0/NEW.ZIP"), "contents of new.zip");
}

// Several files over three runs: a long description, a replaced file whose older entry stays,
// a new file after it.
TEST_F(NewFileechoE2eTest, FilesBbsKeepsTheFirstEntryOfAReplacedFile) {
  Config({"FILESBBS FILES.BBS"});
  const std::string indent(14, ' ');
  toss_.Tic("a.tic", "a.zip", "first a", {"Desc Alpha"});
  ASSERT_EQ(toss_.Toss().exit_code, 0);
  // Keywords are read in any case: LDesc and LDESC give two long-description lines.
  toss_.Tic("b.tic", "b.zip", "bbb", {"Desc Beta", "LDesc Beta one", "LDESC Beta two"});
  ASSERT_EQ(toss_.Toss().exit_code, 0);
  EXPECT_EQ(node().ReadFile("files/fido/FILES.BBS"),
            "A.ZIP Alpha\r\nB.ZIP Beta one\r\n" + indent + "Beta two\r\n");
  toss_.Tic("a2.tic", "a.zip", "second a", {"Desc Alpha again", "Replaces A.ZIP"});
  toss_.Tic("c.tic", "c.zip", "ccc", {"Desc Gamma"});
  const RunResult third = toss_.Toss();
  ASSERT_EQ(third.exit_code, 0) << third.console;
  EXPECT_EQ(node().ReadFile("files/fido/A.ZIP"), "second a");
  EXPECT_EQ(node().ReadFile("files/fido/FILES.BBS"),
            "A.ZIP Alpha\r\nB.ZIP Beta one\r\n" + indent + "Beta two\r\nC.ZIP Gamma\r\n");
}

}  // namespace
}  // namespace tessera::tests
