// toss_e2e_test.cc -- tessera TOSS on a node with BINKLEY.DLL: a good TIC stored, kept,
// recorded and sent; duplicates, the dupe trapper, passthrough with PURGE, receive-only
// mode, an empty inbound, a TIC that comes before its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/toss_node.h"

namespace tessera::tests {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so toss_ starts as a fresh node every
// time. Tests that need several nodes, or one configured apart, make a local TossNode instead.
class TossE2eTest : public testing::Test {
 protected:
  TestNode& node() { return toss_.node(); }
  TossNode toss_;
};

// The TIC comes from 2:5020/58, so of the three links of FIDO.FILES only 2:5020/1 and 2:5020/59
// may get the file.
TEST_F(TossE2eTest, AGoodTicIsStoredKeptRecordedAndQueuedWithItsTicForEachOtherLink) {
  toss_.Config({"DUPECHECK NAME"});
  toss_.Tic("good.tic", "file.zip", "hello");
  // Read before the toss, which empties the inbound; the copy in the announce directory must equal
  // it byte for byte.
  const std::string original = node().ReadFile("inbound/good.tic");
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;

  EXPECT_EQ(node().ReadFile("files/fido/FILE.ZIP"), "hello");
  EXPECT_EQ(toss_.Names("inbound"), Lines{});
  EXPECT_EQ(node().ReadFile("announce/GOOD.TIC"), original);
  const std::string dupe = node().ReadFile("dupe/TESSERA.DUP");
  // One tossed file gives one record of 851 bytes: the file name at offset 0 and the area at
  // offset 255, each ended by a NUL. The expected strings pass their length, 8 + 1 and 10 + 1,
  // because a plain literal would stop before the NUL that is being checked.
  ASSERT_EQ(dupe.size(), 851u);
  EXPECT_EQ(dupe.substr(0, 9), std::string("FILE.ZIP\0", 9));
  EXPECT_EQ(dupe.substr(255, 11), std::string("FIDO.FILES\0", 11));
  EXPECT_FALSE(toss_.Has("TOSS.JNL"));
  EXPECT_EQ(toss_.Flow(58), "");  // the sender

  const std::string stored = node().Path("files/FIDO/FILE.ZIP");
  // The expected texts follow the NODE lines: 2:5020/1 is named "Hub" and has no password, so its
  // Pw line stays empty; 2:5020/59 has PW59 but no name, and SysOp stands in.
  const struct {
    int node;
    std::string destination, password;
  } links[] = {{1, "2:5020/1.0, Hub", ""}, {59, "2:5020/59.0, SysOp", "PW59"}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.node);
    const Lines flow = toss_.FlowLines(link.node);
    // Two entries per link, first the stored file and then its TIC. The caret asks the mailer to
    // delete the TIC once sent; the stored file has no such mark because it must stay in the
    // fileecho.
    ASSERT_EQ(flow.size(), 2u) << toss_.Flow(link.node);
    EXPECT_EQ(flow[0], stored);
    ASSERT_TRUE(flow[1].starts_with("^" + node().Path("outbound/QZ"))) << flow[1];
    const Lines tic = TossNode::Lines(TossNode::ReadPath(flow[1].substr(1)));
    // Must stop here on any other count, since the loop below indexes expected, which has 16
    // entries, by the position in tic.
    ASSERT_EQ(tic.size(), 16u) << TossNode::ReadPath(flow[1].substr(1));
    // What forwarding changes: From becomes this node, while Origin stays the first sender; the
    // old Path line comes out in upper case with a blank at its end; Seenby gains both receivers,
    // so the two copies differ only in Destination and Pw.
    const Lines expected = {"Area FIDO.FILES",
                            "Areadesc Fido files",
                            "Origin 2:5020/58.0",
                            "From 2:5020/999.0",
                            "Destination " + link.destination,
                            "File FILE.ZIP",
                            "Size 5",
                            "Desc A file",
                            "Crc " + TossNode::Crc("hello"),
                            "Created by Tessera/W32 v1.00 alpha 14",
                            "Path 2:5020/58 946684800 SAT JAN 01 00:00:00 2000 UTC+0300 ",
                            "",
                            "Seenby 2:5020/58",
                            "Seenby 2:5020/1",
                            "Seenby 2:5020/59",
                            "Pw " + link.password};
    for (std::size_t i = 0; i < tic.size(); ++i) {
      // Entry 11 is the Path line this node adds, which holds the time of the toss and so can only
      // be matched by pattern. The empty string in expected keeps the later indexes in step.
      if (i == 11) {
        EXPECT_TRUE(
            std::regex_match(tic[i], std::regex("Path 2:5020/999 [0-9]+ [A-Z][a-z]{2} "
                                                "[A-Z][a-z]{2} [0-9]{2} [0-9:]{8} [0-9]{4}")))
            << tic[i];
      } else {
        EXPECT_EQ(tic[i], expected[i]) << i;
      }
    }
  }
  EXPECT_NE(FindLine(result.log, "* STAMP  Send to 2:5020/1.0"), -1);
  EXPECT_NE(FindLine(result.log, "* STAMP  Send to 2:5020/59.0"), -1);
  EXPECT_NE(FindLine(result.log, "I STAMP  Total Statistic for 0001 tic file(s): "), -1);
  // Exports are counted per link, not per file: one TIC sent to two links gives 0002.
  EXPECT_NE(FindLine(result.log, "I STAMP    0002 total export to link(s);"), -1);
  EXPECT_NE(result.console.find("Starting toss of files ..."), std::string::npos);
  EXPECT_NE(result.console.find("  0002 total export to link(s);"), std::string::npos);
}

TEST_F(TossE2eTest, AnEmptyInboundPrintsZerosAndErasesHatchDat) {
  toss_.Config();
  // The entry names a file and a TIC that the inbound does not hold; the toss must still succeed
  // and erase HATCH.DAT.
  node().WriteFile("HATCH.DAT", "1 FIDO.FILES FILE.ZIP 12345678 QZ000000.TIC\r\n");
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_FALSE(toss_.Has("HATCH.DAT"));
  EXPECT_EQ(FindLine(result.log, "Tossing "), -1);
  for (const char* line :
       {"Total Statistic for 0000 tic file(s): ", "  0000 bad file(s);",
        "  0000 passtrough file(s);", "  0000 duplicate file(s);", "  0000 carbon notify;",
        "  0000 transit file(s);", "  0000 total export to link(s);"}) {
    EXPECT_NE(FindLine(result.log, std::string("I STAMP  ") + line), -1) << line;
  }
}

TEST_F(TossE2eTest, DuplicatesInTheDupecheckModes) {
  // The first toss is always "hello" in FIDO.FILES; each row gives the mode and what differs in
  // the second. With NAME alone, another area and other contents still make a duplicate; adding
  // AREA lets the same name into OTHER, and adding CRC lets other contents through. The last row
  // expects NAME CRC, without AREA, to pass even an identical file.
  const struct {
    const char* mode;
    const char* area;      // of the second TIC
    const char* contents;  // of the second file
    bool duplicate;
  } cases[] = {
      {"NAME", "FIDO.FILES", "hello", true},
      {"NAME", "OTHER", "other", true},
      {"NAME AREA", "OTHER", "hello", false},
      {"NAME AREA", "FIDO.FILES", "other", true},
      {"NAME AREA CRC", "FIDO.FILES", "other", false},
      {"NAME AREA CRC", "FIDO.FILES", "hello", true},
      {"NAME CRC", "FIDO.FILES", "hello", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.area + " " + c.contents);
    // A new node for each row: a dupe base kept from the row before would already know FILE.ZIP
    // and turn the first toss into a duplicate.
    TossNode toss;
    // OTHER needs 2:5020/58 among its links, or the second TIC would be refused as coming from an
    // unconnected link before its area could matter.
    toss.Config({std::string("DUPECHECK ") + c.mode, "FECHOAREA OTHER",
                 "PATH " + toss.node().Path("files/other"), "LINKS 2:5020/58"});
    toss.Tic("first.tic", "file.zip", "hello");
    ASSERT_EQ(toss.Toss().exit_code, 0);
    // A second file of the name: the first stored one may be replaced (2:5020/58 has +R).
    toss.Tic("second.tic", "file.zip", c.contents, {std::string("Area ") + c.area});
    const RunResult result = toss.Toss();
    EXPECT_EQ(toss.Has("dupe/SECOND.TIC"), c.duplicate);
    EXPECT_EQ(FindLine(result.log, "Duplicate file FILE.ZIP. Tic moved to DupeDir.") != -1,
              c.duplicate);
    EXPECT_EQ(FindLine(result.log, "  0001 duplicate file(s);") != -1, c.duplicate);
    if (c.duplicate) {
      EXPECT_EQ(toss.node().ReadFile("dupe/FILE.ZIP"), c.contents);
      // The current time follows this text, so only the fixed beginning is searched for.
      EXPECT_NE(toss.node().ReadFile("dupe/SECOND.TIC").find("\r\nReason: Dupefile. Now Time is "),
                std::string::npos);
    } else {
      EXPECT_EQ(toss.Names("inbound"), Lines{});
    }
  }
}

TEST_F(TossE2eTest, TheDupeTrapperSendsNothingToLinksThatHaveTheFile) {
  toss_.Config();
  // This takes the place of the default Seenby 2:5020/58, so only 2:5020/1 is marked as having the
  // file and 2:5020/59 still gets it.
  toss_.Tic("one.tic", "one.zip", "one", {"Seenby 2:5020/1"});
  // The shortened addresses 1 and 59 take zone and net from 2:5020/58, so every link counts as
  // served.
  toss_.Tic("all.tic", "all.zip", "all", {"Seenby 2:5020/58 1 59"});
  const RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(toss_.FlowLines(1), Lines{});
  const Lines flow = toss_.FlowLines(59);
  ASSERT_EQ(flow.size(), 2u);
  EXPECT_EQ(flow[0], node().Path("files/FIDO/ONE.ZIP"));
  // Link 1 is trapped for both TICs and link 59 only for all.tic. The sender 2:5020/58 is listed
  // in all.tic too but is never reported, as it is no candidate for sending. Of these three, the
  // line "Trapped: 2" counts those of all.tic alone.
  EXPECT_EQ(LinesWith(result.log, "Detected dupe link (2:5020/1.0)").size(), 2u);
  EXPECT_EQ(LinesWith(result.log, "Detected dupe link (2:5020/59.0)").size(), 1u);
  EXPECT_EQ(LinesWith(result.log, "Detected dupe link (2:5020/58.0)").size(), 0u);
  EXPECT_NE(FindLine(result.log, "D STAMP  Trapped: 2 dupe links"), -1);
  EXPECT_EQ(node().ReadFile("files/fido/ALL.ZIP"), "all");
}

TEST_F(TossE2eTest, APassthroughFileIsPurgedOnceTheMailerHasSentIt) {
  // Only 2:5020/1 is left to receive the file, so a single flow file decides when it may be
  // purged.
  toss_.Config(
      {"FECHOAREA PASS", "PATH " + node().Path("files/pass"), "FLAGS -0", "LINKS 2:5020/58 1"});
  toss_.Tic("pass.tic", "pass.zip", "passing", {"Area PASS"});
  RunResult result = toss_.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(node().ReadFile("passtrou.dat"), "PASS PASS.ZIP\r\n");
  EXPECT_NE(FindLine(result.log, "  0001 passtrough file(s);"), -1);
  ASSERT_EQ(toss_.FlowLines(1).size(), 2u);

  // The flow file still lists PASS.ZIP, so this first PURGE must leave both the file and its
  // record; deleting it now would leave the mailer nothing to send.
  result = node().Run({"PURGE"});
  EXPECT_EQ(node().ReadFile("files/pass/PASS.ZIP"), "passing");  // still queued
  EXPECT_EQ(node().ReadFile("passtrou.dat"), "PASS PASS.ZIP\r\n");

  // An emptied flow file no longer names PASS.ZIP. The second PURGE then erases the file, and
  // passtrou.dat goes with its last entry.
  node().WriteFile("outbound/139c0001.hlo", "");  // binkd sent it
  result = node().Run({"PURGE"});
  EXPECT_FALSE(toss_.Has("files/pass/PASS.ZIP"));
  EXPECT_FALSE(toss_.Has("passtrou.dat"));
}

TEST_F(TossE2eTest, ReceiveOnlyModeStoresButSendsNothing) {
  TossNode toss;
  toss.Config({}, true);
  toss.Tic("good.tic", "file.zip", "hello");
  const RunResult result = toss.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  EXPECT_EQ(toss.node().ReadFile("files/fido/FILE.ZIP"), "hello");
  EXPECT_NE(FindLine(result.log, "Receive only mailer mode. Files don't send!"), -1);
  // Names gives an empty list for a missing folder too, so this holds whether or not the outbound
  // was created.
  EXPECT_EQ(toss.Names("outbound"), Lines{});
  EXPECT_NE(FindLine(result.log, "  0000 total export to link(s);"), -1);
}

// Switched to receive-only mode for an outbound without room, a toss would store files that
// never reach their links: the TICs wait in the inbound until the outbound has room.
TEST_F(TossE2eTest, AnOutboundWithoutRoomKeepsTheTicsForTheNextRun) {
  TossNode toss;
  // The largest signed 32-bit value as the limit makes the outbound count as too full.
  toss.Config({"MAXFREEOUTBOUND 2147483647"});
  toss.Tic("good.tic", "file.zip", "hello");
  RunResult result = toss.Toss();
  ASSERT_EQ(result.exit_code, 0) << result.console;
  for (const char* line :
       {"Error! Too small free space for outbound! Switched to receive-only mode!",
        "The toss stops for lack of room: 1 tic(s) wait in the inbound for the next run"}) {
    EXPECT_NE(FindLine(result.log, line), -1) << line;
  }
  // Both keep their lower-case names, which shows that the toss left them untouched.
  EXPECT_EQ(toss.Names("inbound"), (Lines{"file.zip", "good.tic"}));
  EXPECT_FALSE(toss.Has("files/fido/FILE.ZIP"));
  EXPECT_EQ(toss.Names("outbound"), Lines{});

  // Writes the configuration again without the limit; no new TIC is made, so what is tossed next
  // is the pair that waited.
  toss.Config();
  result = toss.Toss();
  EXPECT_EQ(toss.node().ReadFile("files/fido/FILE.ZIP"), "hello");
  EXPECT_EQ(toss.Names("inbound"), Lines{});
  EXPECT_EQ(toss.FlowLines(1).size(), 2u) << toss.Flow(1);
}

TEST_F(TossE2eTest, ATicWaitsForItsFileWithMaxWaitFile) {
  toss_.Config({"MAXWAITFILE 3"});
  // Empty contents make Tic write no file, while the TIC states size 0 and the CRC of nothing.
  toss_.Tic("early.tic", "late.zip", "");
  RunResult result = toss_.Toss();
  EXPECT_NE(FindLine(result.log, "! STAMP  Waiting LATE.ZIP file. Tic skipped."), -1);
  EXPECT_EQ(toss_.Names("inbound"), Lines{"early.tic"});
  EXPECT_FALSE(toss_.Has("bad/EARLY.TIC"));

  node().WriteFile("inbound/late.zip", "");  // arrives: an empty file, as the TIC says
  result = toss_.Toss();
  EXPECT_TRUE(toss_.Has("files/fido/LATE.ZIP"));
  EXPECT_EQ(toss_.Names("inbound"), Lines{});
}

TEST_F(TossE2eTest, AFileBinkdRenamedOnReceiptIsTossedUnderItsName) {
  toss_.Config();
  toss_.Tic("dup.tic", "dup.zip", "second");
  // Renamed after Tic has written both, so the TIC still asks for dup.zip, with the size and CRC
  // of the file now lying there as du0.zip.
  std::filesystem::rename(node().Path("inbound/dup.zip"), node().Path("inbound/du0.zip"));
  const RunResult result = toss_.Toss();
  EXPECT_EQ(node().ReadFile("files/fido/DUP.ZIP"), "second");
  EXPECT_NE(FindLine(result.log, "File DUP.ZIP was received as du0.zip, renamed back"), -1);
  EXPECT_EQ(toss_.Names("inbound"), Lines{});
}

}  // namespace
}  // namespace tessera::tests
