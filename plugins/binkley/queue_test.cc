// queue_test.cc -- flow files written under the busy flag, held while a session runs.
#include "plugins/binkley/queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "plugins/binkley/bso_names.h"
#include "support/test_helpers.h"

namespace tessera::binkley {
namespace {

using support::testing::LogCapture;
using support::testing::TempDir;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The sessions' clock here: it moves only when a test moves it.
QueueSession::Clock::time_point now;
QueueSession::Clock::time_point Now() { return now; }

class QueueTest : public ::testing::Test {
 protected:
  std::string Flow(const char* name) const { return dir_ / name; }
  std::string spool() const { return dir_ / "BINKLEY.SPL"; }
  bool Queue(const std::string& spool_path, const HeldLine& entry) {
    return session_.Queue(spool_path, entry);
  }
  void FlushSpool(const std::string& spool_path) { session_.Flush(spool_path); }

  TempDir dir_;
  LogCapture log_;
  QueueSession session_{Now};
};

TEST_F(QueueTest, FreeLinkGetsTheLineAndNoFlagStaysAfterRelease) {
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "^/out/a.tic"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/a.zip\r\n^/out/a.tic\r\n");
  session_.Release();
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
  EXPECT_FALSE(Exists(spool()));
}

// Between calls a link's flag stays taken and its flow file holds whole lines, for other
// links' calls too, until a call or ReleaseExpired() finds it held for kHoldFor; Release()
// and the end of the session let every flag go.
TEST_F(QueueTest, FlagsAreHeldAcrossCallsForASecondAtMost) {
  dir_.Write("139c0034.hlo", "/files/old.zip");  // its last line has no line end
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.bsy")), "Tessera BINKLEY.DLL\r\n");
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/old.zip\r\n/files/a.zip\r\n");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0035.hlo"), "/files/a.zip"}));
  now += QueueSession::kHoldFor / 2;
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "^/out/a.tic"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0035.hlo"), "^/out/a.tic"}));
  EXPECT_TRUE(Exists(Flow("139c0034.bsy")));
  EXPECT_TRUE(Exists(Flow("139c0035.bsy")));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "/files/old.zip\r\n/files/a.zip\r\n^/out/a.tic\r\n");

  // The lines the session wrote count as the last ones: the same again is pending.
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "^/out/a.tic"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0035.hlo")), "/files/a.zip\r\n^/out/a.tic\r\n");

  // A second after they were taken, the next call lets both go and takes its own anew.
  now += QueueSession::kHoldFor / 2;
  ASSERT_TRUE(Queue(spool(), {Flow("139c0036.hlo"), "/files/b.zip"}));
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
  EXPECT_FALSE(Exists(Flow("139c0035.bsy")));
  EXPECT_TRUE(Exists(Flow("139c0036.bsy")));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  EXPECT_TRUE(Exists(Flow("139c0034.bsy")));
  now += QueueSession::kHoldFor;
  session_.ReleaseExpired();
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
  EXPECT_FALSE(Exists(Flow("139c0036.bsy")));

  ASSERT_TRUE(Queue(spool(), {Flow("139c0035.hlo"), "/files/b.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0036.hlo"), "^/out/b.tic"}));
  session_.Release();
  EXPECT_FALSE(Exists(Flow("139c0035.bsy")));
  EXPECT_FALSE(Exists(Flow("139c0036.bsy")));

  // Taken again by the next lines, then gone with the session itself.
  {
    QueueSession session(Now);
    ASSERT_TRUE(session.Queue(spool(), {Flow("139c0035.hlo"), "^/out/b.tic"}));
    ASSERT_TRUE(session.Queue(spool(), {Flow("139c0036.hlo"), "/files/c.zip"}));
    EXPECT_TRUE(Exists(Flow("139c0035.bsy")));
  }
  EXPECT_FALSE(Exists(Flow("139c0035.bsy")));
  EXPECT_FALSE(Exists(Flow("139c0036.bsy")));
  EXPECT_EQ(TempDir::Read(Flow("139c0035.hlo")),
            "/files/a.zip\r\n^/out/a.tic\r\n/files/b.zip\r\n^/out/b.tic\r\n");
  EXPECT_EQ(TempDir::Read(Flow("139c0036.hlo")), "/files/b.zip\r\n^/out/b.tic\r\n/files/c.zip\r\n");
  EXPECT_FALSE(Exists(spool()));
  EXPECT_EQ(log_.All(),
            "IBINKLEY.DLL: ^/out/a.tic is queued in " + Flow("139c0034.hlo") + " already\n");
}

// Beyond kMaxOpenFlowFiles open flow files, the link held longest goes first.
TEST_F(QueueTest, OpenFlowFilesAreBounded) {
  const int links = static_cast<int>(QueueSession::kMaxOpenFlowFiles) + 1;
  auto flow = [this](int link) {
    char name[16];
    std::snprintf(name, sizeof name, "%08x.hlo", 0x139c0000 + link);
    return Flow(name);
  };
  for (int link = 0; link < links; ++link) {
    ASSERT_TRUE(Queue(spool(), {flow(link), "/files/a.zip"}));
    now += std::chrono::milliseconds(1);
  }
  EXPECT_FALSE(Exists(BusyFlagOf(flow(0))));
  for (int link = 1; link < links; ++link) EXPECT_TRUE(Exists(BusyFlagOf(flow(link)))) << link;
  ASSERT_TRUE(Queue(spool(), {flow(0), "^/out/a.tic"}));
  EXPECT_FALSE(Exists(BusyFlagOf(flow(1))));
  EXPECT_EQ(TempDir::Read(flow(0)), "/files/a.zip\r\n^/out/a.tic\r\n");
}

// A flow file binkd has sent and removed while the flag was free is created anew.
TEST_F(QueueTest, FlowFileSentBetweenTwoHoldsIsStartedAgain) {
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  session_.Release();
  std::filesystem::remove(Flow("139c0034.hlo"));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/b.zip\r\n");
}

// The link's directory, removed (with what it held) while the flag was free, is made again.
TEST_F(QueueTest, LinkDirectoryRemovedBetweenTwoHoldsIsMadeAgain) {
  const std::string flow = dir_ / "outbound.pnt/00000001.hlo";
  std::filesystem::create_directories(dir_ / "outbound.pnt");
  ASSERT_TRUE(Queue(spool(), {flow, "/files/a.zip"}));
  session_.Release();
  std::filesystem::remove_all(dir_ / "outbound.pnt");
  ASSERT_TRUE(Queue(spool(), {flow, "/files/b.zip"}));
  EXPECT_EQ(TempDir::Read(flow), "/files/b.zip\r\n");
  EXPECT_FALSE(Exists(spool()));
}

TEST_F(QueueTest, LastLineWithoutLineEndIsEndedFirst) {
  dir_.Write("139c0034.hlo", "~/files/old.zip\n/files/b.zip");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/c.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "~/files/old.zip\n/files/b.zip\r\n/files/c.zip\r\n");
}

TEST_F(QueueTest, BusyLinkIsHeldThenFlushedAtTheNextCall) {
  dir_.Write("139c0034.hlo", "/files/sending.zip\r\n");
  dir_.Write("139c0034.bsy", "binkd\n");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.clo"), "^/out/a.tic"}));

  // The flow file binkd is reading is untouched, its flag too; the lines wait in the spool.
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/sending.zip\r\n");
  EXPECT_FALSE(Exists(Flow("139c0034.clo")));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.bsy")), "binkd\n");
  EXPECT_EQ(ReadSpool(spool()), (std::vector<HeldLine>{{Flow("139c0034.hlo"), "/files/a.zip"},
                                                       {Flow("139c0034.clo"), "^/out/a.tic"}}));
  EXPECT_TRUE(log_.Has("*BINKLEY.DLL: link busy, holding /files/a.zip for " + Flow("139c0034.hlo")))
      << log_.All();

  // The session ends; the next call for the link writes the held lines first.
  std::filesystem::remove(Flow("139c0034.bsy"));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "/files/sending.zip\r\n/files/a.zip\r\n/files/b.zip\r\n");
  EXPECT_EQ(TempDir::Read(Flow("139c0034.clo")), "^/out/a.tic\r\n");
  EXPECT_FALSE(Exists(spool()));
  session_.Release();
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
}

// Held lines go to the end of the spool one by one; a last line cut off by a power failure
// is dropped, never joined to the next one.
TEST_F(QueueTest, HeldLinesAreAddedAfterTheWholeLinesOfTheSpool) {
  dir_.Write("139c0034.bsy", "binkd\n");
  dir_.Write("BINKLEY.SPL",
             Flow("139c0034.hlo") + "\t/files/a.zip\r\n" + Flow("139c0034.hlo") + "\t/fi");
  EXPECT_EQ(ReadSpool(spool()), (std::vector<HeldLine>{{Flow("139c0034.hlo"), "/files/a.zip"}}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/c.zip"}));
  EXPECT_EQ(TempDir::Read(spool()), Flow("139c0034.hlo") + "\t/files/a.zip\r\n" +
                                        Flow("139c0034.hlo") + "\t/files/b.zip\r\n" +
                                        Flow("139c0034.hlo") + "\t/files/c.zip\r\n");
  std::filesystem::remove(Flow("139c0034.bsy"));
  FlushSpool(spool());
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "/files/a.zip\r\n/files/b.zip\r\n/files/c.zip\r\n");
  EXPECT_FALSE(Exists(spool()));
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
}

TEST_F(QueueTest, CallForAnotherLinkLeavesHeldLinesAlone) {
  dir_.Write("139c0034.bsy", "");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  std::filesystem::remove(Flow("139c0034.bsy"));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0035.hlo"), "/files/b.zip"}));
  EXPECT_EQ(ReadSpool(spool()), (std::vector<HeldLine>{{Flow("139c0034.hlo"), "/files/a.zip"}}));
  EXPECT_FALSE(Exists(Flow("139c0034.hlo")));
}

TEST_F(QueueTest, FlushWritesFreeLinksAndKeepsBusyOnes) {
  dir_.Write("139c0034.bsy", "");
  dir_.Write("139c0035.bsy", "");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0035.hlo"), "/files/b.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "^/out/a.tic"}));
  std::filesystem::remove(Flow("139c0034.bsy"));

  FlushSpool(spool());
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/a.zip\r\n^/out/a.tic\r\n");
  EXPECT_EQ(ReadSpool(spool()), (std::vector<HeldLine>{{Flow("139c0035.hlo"), "/files/b.zip"}}));
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
  EXPECT_TRUE(Exists(Flow("139c0035.bsy")));

  std::filesystem::remove(Flow("139c0035.bsy"));
  FlushSpool(spool());
  EXPECT_EQ(TempDir::Read(Flow("139c0035.hlo")), "/files/b.zip\r\n");
  EXPECT_FALSE(Exists(spool()));
}

TEST_F(QueueTest, OurOwnStaleFlagIsTakenOverButBinkdsIsNot) {
  dir_.Write("139c0034.bsy", "Tessera BINKLEY.DLL\r\n");  // left by a crashed run
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/a.zip\r\n");
  session_.Release();
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));

  dir_.Write("139c0034.bsy", "12345 binkd\n");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/a.zip\r\n");
  EXPECT_TRUE(Exists(Flow("139c0034.bsy")));
}

// A run that stopped after writing held lines but before rewriting the spool left them in
// both places (and its own busy flag); they are written once, however many were alike.
TEST_F(QueueTest, HeldLinesAlreadyInTheFlowFileAreNotWrittenTwice) {
  dir_.Write("139c0034.hlo", "/files/a.zip\r\n/files/a.zip\r\n^/out/a.tic\r\n");
  dir_.Write("139c0034.bsy", "Tessera BINKLEY.DLL\r\n");
  ASSERT_TRUE(WriteSpool(spool(), {{Flow("139c0034.hlo"), "/files/a.zip"},
                                   {Flow("139c0034.hlo"), "/files/a.zip"},
                                   {Flow("139c0034.hlo"), "^/out/a.tic"}}));
  FlushSpool(spool());
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")), "/files/a.zip\r\n/files/a.zip\r\n^/out/a.tic\r\n");
  EXPECT_FALSE(Exists(spool()));
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
}

TEST_F(QueueTest, OnlyTheHeldCopiesMissingFromTheFlowFileAreWritten) {
  dir_.Write("139c0034.hlo", "/files/a.zip\r\n~/files/b.zip\r\n");
  ASSERT_TRUE(WriteSpool(spool(), {{Flow("139c0034.hlo"), "/files/a.zip"},
                                   {Flow("139c0034.hlo"), "/files/a.zip"},
                                   {Flow("139c0034.hlo"), "/files/b.zip"}}));
  // The new line itself is always written, even when the flow file has it already.
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "/files/a.zip\r\n~/files/b.zip\r\n/files/a.zip\r\n/files/b.zip\r\n/files/a.zip\r\n");
  EXPECT_FALSE(Exists(spool()));
}

// A run killed right after queueing a line, before the program noted it, is asked for the
// same line again by the next run: a line that is the last one of its flow file, or the last
// one held for it, is pending already and is not written or held twice.
TEST_F(QueueTest, LineThatIsLastInItsFlowFileOrHeldLastIsNotQueuedAgain) {
  dir_.Write("139c0034.hlo", "/files/a.zip\r\n^/out/a.tic\r\n");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "^/out/a.tic"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/b.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));  // not the last: a new send
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "/files/a.zip\r\n^/out/a.tic\r\n/files/b.zip\r\n/files/a.zip\r\n");
  EXPECT_TRUE(
      log_.Has("IBINKLEY.DLL: ^/out/a.tic is queued in " + Flow("139c0034.hlo") + " already"))
      << log_.All();
  session_.Release();

  // Held while binkd is in a session with the link, and then written once.
  dir_.Write("139c0034.bsy", "binkd\n");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/c.zip"}));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/c.zip"}));
  EXPECT_EQ(ReadSpool(spool()), (std::vector<HeldLine>{{Flow("139c0034.hlo"), "/files/c.zip"}}));
  std::filesystem::remove(Flow("139c0034.bsy"));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/c.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0034.hlo")),
            "/files/a.zip\r\n^/out/a.tic\r\n/files/b.zip\r\n/files/a.zip\r\n/files/c.zip\r\n");
  EXPECT_FALSE(Exists(spool()));

  // The last line of a file whose last line has no line end counts too.
  session_.Release();
  dir_.Write("139c0035.hlo", "/files/old.zip\r\n/files/d.zip");
  ASSERT_TRUE(Queue(spool(), {Flow("139c0035.hlo"), "/files/d.zip"}));
  EXPECT_EQ(TempDir::Read(Flow("139c0035.hlo")), "/files/old.zip\r\n/files/d.zip");
}

TEST_F(QueueTest, UnwritableFlowFileIsHeldNotLost) {
  // A directory where the flow file should be: the write fails, the line waits.
  std::filesystem::create_directories(Flow("139c0034.hlo"));
  ASSERT_TRUE(Queue(spool(), {Flow("139c0034.hlo"), "/files/a.zip"}));
  EXPECT_EQ(ReadSpool(spool()), (std::vector<HeldLine>{{Flow("139c0034.hlo"), "/files/a.zip"}}));
  session_.Release();
  EXPECT_FALSE(Exists(Flow("139c0034.bsy")));
}

}  // namespace
}  // namespace tessera::binkley
