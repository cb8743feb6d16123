// toss_resume_test.cc -- a toss killed at any stage and run again: every file stored once,
// queued once per link, never a false bad TIC.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/paths.h"
#include "toss/toss.h"
#include "toss/toss_journal.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

namespace fs = std::filesystem;

// The node folder as a kill leaves it (the kernel keeps what was written) and the mailer
// calls made up to then.
struct KillPoint {
  std::string folder;
  std::vector<std::string> calls;
};

class TossResumeTest : public testing::PipelineFixture {
 protected:
  TossResumeTest() {
    setup_.dupe_check = 1;
    setup_.dupe_limit = 1024;
    fido_->flags.passthrough = 1;
    GoodTic();
  }

  // Puts the node folder back as `folder` holds it. Entry by entry: MinGW's fs::copy takes
  // any existing folder for the source itself (its stat has no inode numbers), so it refuses
  // to copy into one with "File exists".
  void Restore(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(folder)) {
      fs::copy(entry.path(), fs::path(dir_.path()) / entry.path().filename(),
               fs::copy_options::recursive);
    }
  }

  // The N and K calls per link.
  static std::map<std::string, std::vector<std::string>> Queued(
      const std::vector<std::string>& calls) {
    std::map<std::string, std::vector<std::string>> queued;
    for (const std::string& call : calls) {
      if (!call.starts_with("N ") && !call.starts_with("K ")) continue;
      const std::size_t blank = call.find(' ', 2);
      queued[call.substr(2, blank - 2)].push_back(call.substr(0, 1) + " " + call.substr(blank + 1));
    }
    return queued;
  }

  // What one whole toss of GOOD.TIC leaves, however often it was interrupted.
  void ExpectTossedOnce(const std::vector<std::string>& calls) {
    EXPECT_EQ(Read("FIDO/FILE.ZIP"), "hello");
    EXPECT_TRUE(Exists("ANNOUNCE/GOOD.TIC"));
    EXPECT_FALSE(Exists("IN/GOOD.TIC"));
    EXPECT_FALSE(Exists("IN/FILE.ZIP"));
    EXPECT_FALSE(Exists("TOSS.JNL"));
    EXPECT_FALSE(Exists("BAD/GOOD.TIC"));
    EXPECT_EQ(fs::file_size(dir_ / "DUPE/TESSERA.DUP"), 851u);
    EXPECT_EQ(Read("passtrou.dat"), "FIDO.FILES FILE.ZIP\r\n");
    const auto queued = Queued(calls);
    EXPECT_EQ(queued.size(), 2u);
    for (const char* link : {"9:999/1.0", "9:999/59.0"}) {
      SCOPED_TRACE(link);
      ASSERT_EQ(queued.count(link), 1u);
      const std::vector<std::string>& lines = queued.at(link);
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0], "N " + (dir_ / "FIDO/FILE.ZIP"));
      ASSERT_TRUE(lines[1].starts_with("K "));
      const std::string tic = testing::TempDir::Read(lines[1].substr(2));
      EXPECT_TRUE(tic.starts_with("Area FIDO.FILES\r\n")) << tic;
      EXPECT_TRUE(tic.ends_with("\r\nPw \r\n")) << tic;
    }
  }

  // A second TIC, for OTHER.ZIP ("world").
  void SecondTic() {
    Inbound("OTHER.ZIP", "world");
    Inbound("SECOND.TIC",
            "Area FIDO.FILES\r\nOrigin 9:999/58\r\nFrom 9:999/58\r\nFile OTHER.ZIP\r\nSize 5\r\n"
            "Crc " +
                testing::CrcOf("world") + "\r\nPw pw58\r\n");
  }

  // A run with room finishes GOOD.TIC and SECOND.TIC: stored, kept, sent to both links.
  void ExpectBothTossedByTheNextRun() {
    testing::FakeTossHost again;
    again.tic_directory = outbound_;
    Toss(setup_, again);
    EXPECT_EQ(Read("FIDO/FILE.ZIP"), "hello");
    EXPECT_EQ(Read("FIDO/OTHER.ZIP"), "world");
    EXPECT_EQ(again.Calls("N ").size(), 4u);
    EXPECT_EQ(again.Calls("K ").size(), 4u);
    for (const char* tic : {"GOOD.TIC", "SECOND.TIC"}) {
      EXPECT_FALSE(Exists(std::string("IN/") + tic));
      EXPECT_TRUE(Exists(std::string("ANNOUNCE/") + tic));
    }
    EXPECT_FALSE(Exists("TOSS.JNL"));
  }

  void WriteJournal(const std::string& progress) {
    dir_.Write("TOSS.JNL", "TIC GOOD.TIC\r\nAREA FIDO.FILES\r\nFILE FILE.ZIP\r\nCRC " +
                               testing::CrcOf("hello") + "\r\nSIZE 5\r\nDEST " +
                               (dir_ / "FIDO/FILE.ZIP") + "\r\n" + progress);
  }
};

TEST_F(TossResumeTest, AKillBeforeAnyCallToThePluginsIsFinishedByTheNextRun) {
  testing::TempDir kills;
  std::vector<KillPoint> points;
  host_.before_call = [&] {
    const std::string folder = kills / std::to_string(points.size());
    fs::copy(dir_.path(), folder, fs::copy_options::recursive);
    points.push_back({folder, host_.calls});
  };
  Toss(setup_, host_);
  ExpectTossedOnce(host_.calls);
  ASSERT_GT(points.size(), 10u);
  int journaled = 0;
  for (const KillPoint& point : points)
    journaled += fs::exists(support::JoinPath(point.folder, "TOSS.JNL")) ? 1 : 0;
  EXPECT_GE(journaled, 6);  // toss_aftertic, then each link's update, directory and queue calls

  for (const KillPoint& point : points) {
    SCOPED_TRACE("killed after " + std::to_string(point.calls.size()) + " calls");
    Restore(point.folder);
    testing::FakeTossHost again;
    again.tic_directory = outbound_;
    Toss(setup_, again);
    std::vector<std::string> calls = point.calls;
    calls.insert(calls.end(), again.calls.begin(), again.calls.end());
    ExpectTossedOnce(calls);
    EXPECT_TRUE(log_.Has("I  0000 bad file(s);")) << log_.All();
  }
}

TEST_F(TossResumeTest, AStoreNotYetNotedIsDoneWithoutCheckingAgain) {
  // The TIC now fails the check (its password): the resumed toss must not check it.
  Inbound("GOOD.TIC", Read("IN/GOOD.TIC") + "Pw wrong\r\n");
  WriteJournal("");
  Toss(setup_, host_);
  ExpectTossedOnce(host_.calls);
  EXPECT_TRUE(log_.Has("*Resuming interrupted toss of GOOD.TIC")) << log_.All();
  EXPECT_EQ(host_.Calls("hook toss_beforetic").size(), 0u);
}

TEST_F(TossResumeTest, AStoreThatCopiedButDidNotDeleteItsSourceIsNotDoneTwice) {
  dir_.Write("FIDO/FILE.ZIP", "hello");
  WriteJournal("");
  Toss(setup_, host_);
  ExpectTossedOnce(host_.calls);
}

TEST_F(TossResumeTest, AStoredFileThatIsGoneLeavesTheTicToTheNextRun) {
  fs::remove(support::JoinPath(inbound_, "FILE.ZIP"));
  WriteJournal("");
  Toss(setup_, host_);
  EXPECT_TRUE(log_.Has("!Unable resume toss of GOOD.TIC: file FILE.ZIP is missing")) << log_.All();
  EXPECT_FALSE(Exists("TOSS.JNL"));
  EXPECT_TRUE(Exists("IN/GOOD.TIC"));
  EXPECT_TRUE(host_.Calls("N ").empty());
}

TEST_F(TossResumeTest, ADoneTicOnlyLeavesTheInbound) {
  dir_.Write("FIDO/FILE.ZIP", "hello");
  fs::remove(support::JoinPath(inbound_, "FILE.ZIP"));
  WriteJournal("STORED\r\nKEPT\r\nDUPE\r\nPASS\r\nPROCESSED 5 " + testing::CrcOf("hello") +
               "\r\nDONE\r\n");
  Toss(setup_, host_);
  EXPECT_FALSE(Exists("IN/GOOD.TIC"));
  EXPECT_FALSE(Exists("TOSS.JNL"));
  EXPECT_TRUE(host_.Calls("N ").empty());
  EXPECT_FALSE(Exists("DUPE/TESSERA.DUP"));
}

TEST_F(TossResumeTest, AJournalWhoseTicIsGoneIsDropped) {
  fs::remove(support::JoinPath(inbound_, "GOOD.TIC"));
  WriteJournal("");
  Toss(setup_, host_);
  EXPECT_TRUE(log_.Has("!Unable resume toss of GOOD.TIC: its tic is gone")) << log_.All();
  EXPECT_FALSE(Exists("TOSS.JNL"));
  EXPECT_EQ(Read("IN/FILE.ZIP"), "hello");
}

TEST_F(TossResumeTest, AJournalWithoutItsWholeHeadIsDropped) {
  dir_.Write("TOSS.JNL", "TIC GOOD.TIC\r\nAREA FIDO.FILES\r\n");
  Toss(setup_, host_);
  EXPECT_TRUE(log_.Has("!Incomplete toss journal dropped: " + (dir_ / "TOSS.JNL"))) << log_.All();
  ExpectTossedOnce(host_.calls);
}

// A duplicate or refused TIC moves its file aside first and then itself: killed in between,
// the next run sends the TIC after its file, with the verdict it had, never to the bad
// directory for a file it cannot find.
TEST_F(TossResumeTest, ATicKilledWhileMovingAsideFollowsItsFile) {
  const struct {
    const char* aside;
    const char* folder;
    const char* mark;  // in the moved TIC
  } cases[] = {{"DUPE", "DUPE", "Dupe"}, {"1024", "BAD", "Reason: Bad crc code from"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aside);
    GoodTic();
    fs::create_directories(dir_ / c.folder);
    fs::rename(support::JoinPath(inbound_, "FILE.ZIP"),
               dir_ / (std::string(c.folder) + "/FILE.ZIP"));
    dir_.Write("TOSS.JNL", "TIC GOOD.TIC\r\nAREA FIDO.FILES\r\nFILE FILE.ZIP\r\nCRC " +
                               testing::CrcOf("hello") + "\r\nSIZE 5\r\nDEST " +
                               (dir_ / (std::string(c.folder) + "/FILE.ZIP")) + "\r\nASIDE " +
                               c.aside + "\r\n");
    Toss(setup_, host_);
    EXPECT_EQ(Read(std::string(c.folder) + "/FILE.ZIP"), "hello");
    EXPECT_NE(Read(std::string(c.folder) + "/GOOD.TIC").find(c.mark), std::string::npos)
        << Read(std::string(c.folder) + "/GOOD.TIC");
    EXPECT_FALSE(Exists("IN/GOOD.TIC"));
    EXPECT_FALSE(Exists("TOSS.JNL"));
    EXPECT_FALSE(log_.Has("!Error: Unable find file for tossing")) << log_.All();
    EXPECT_TRUE(host_.Calls("N ").empty());
    fs::remove_all(dir_ / c.folder);
  }
}

// Whichever way the two moves of a duplicate end, they are journaled: a kill at any call
// of the duplicate's toss leaves what the next run finishes.
TEST_F(TossResumeTest, ADuplicateIsJournaledWhileItsFilesMove) {
  Toss(setup_, host_);  // GOOD.TIC stored: FILE.ZIP is in the base now
  GoodTic();
  std::string journal;
  testing::FakeTossHost again;
  again.before_call = [&] {
    if (journal.empty()) journal = Read("TOSS.JNL");
  };
  Toss(setup_, again);
  EXPECT_TRUE(Exists("DUPE/GOOD.TIC"));
  EXPECT_NE(journal.find("ASIDE DUPE\r\n"), std::string::npos) << journal;
  EXPECT_FALSE(Exists("TOSS.JNL"));
}

// An outbound without room switches the run to receive-only mode: a file stored then would
// never reach its links. The TIC keeps its journal and waits in the inbound with the TICs
// after it; the next run with room sends it and tosses the others.
TEST_F(TossResumeTest, ATicThatCannotBeSentForAFullOutboundWaitsForTheNextRun) {
  SecondTic();
  host_.free_kilobytes = 0;
  Toss(setup_, host_);
  EXPECT_TRUE(host_.Calls("N ").empty());
  EXPECT_TRUE(Exists("TOSS.JNL"));
  EXPECT_EQ(Exists("IN/GOOD.TIC") + Exists("IN/SECOND.TIC"), 2);
  EXPECT_EQ(Exists("FIDO/FILE.ZIP") + Exists("FIDO/OTHER.ZIP"), 1);  // one stored, one waiting
  EXPECT_TRUE(
      log_.Has("!The toss stops for lack of room: 1 tic(s) wait in the inbound for the next run"))
      << log_.All();

  ExpectBothTossedByTheNextRun();

  // Switched at the start already: nothing is tossed.
  GoodTic("THIRD.TIC");
  testing::FakeTossHost full;
  full.receive_only = full.outbound_full = true;
  Toss(setup_, full);
  EXPECT_TRUE(Exists("IN/THIRD.TIC"));
  EXPECT_FALSE(Exists("TOSS.JNL"));
}

// The same for a full disk met on the way (here the announcer's copy): the stored file's TIC
// keeps its journal, never goes to the bad directory, and the next run finishes it.
TEST_F(TossResumeTest, AFullDiskStopsTheTossAndTheTicWaitsWithItsJournal) {
  SecondTic();
  fs::create_directories(announce_);
  for (const char* tic : {"/GOOD.TIC", "/SECOND.TIC"}) {
    fs::create_symlink("/dev/full", announce_ + tic);  // no room for the copies
  }
  Toss(setup_, host_);
  EXPECT_TRUE(
      log_.Has("!The toss stops for lack of room: 1 tic(s) wait in the inbound for the next run"))
      << log_.All();
  EXPECT_NE(log_.All().find("No space left on device"), std::string::npos) << log_.All();
  EXPECT_EQ(Exists("IN/GOOD.TIC") + Exists("IN/SECOND.TIC"), 2);
  EXPECT_TRUE(Exists("TOSS.JNL"));
  EXPECT_FALSE(Exists("BAD"));
  EXPECT_TRUE(host_.Calls("N ").empty());

  for (const char* tic : {"/GOOD.TIC", "/SECOND.TIC"}) fs::remove(announce_ + tic);
  ExpectBothTossedByTheNextRun();
}

TEST(TossJournalTest, ReadsWhatItWroteAndNotATornLastLine) {
  testing::TempDir dir;
  const std::string path = dir / "TOSS.JNL";
  {
    TossJournal journal(path);
    JournalState head;
    head.tic_name = "A.TIC";
    head.area = "FIDO.FILES";
    head.file = "FILE.ZIP";
    head.crc = "0000ABCD";
    head.size = 42;
    head.destination = "/files/with blank/FILE.ZIP";
    head.local_hatch = true;
    ASSERT_TRUE(journal.Begin(head));
    journal.Stored();
    journal.Kept();
    journal.Duplicate();
    journal.Passed();
    journal.Processed(43, "0000ABCE");
    journal.Queued("9:999/1.0");
    journal.TicName("9:999/1.0", "/out/with blank/QZ1.TIC");
    journal.Sent("9:999/1.0");
    journal.Done();
  }
  std::string contents = testing::TempDir::Read(path);
  const std::optional<JournalState> state = TossJournal::Read(path);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->tic_name, "A.TIC");
  EXPECT_EQ(state->area, "FIDO.FILES");
  EXPECT_EQ(state->crc, "0000ABCD");
  EXPECT_EQ(state->size, 42);
  EXPECT_EQ(state->destination, "/files/with blank/FILE.ZIP");
  EXPECT_TRUE(state->local_hatch && state->stored && state->kept && state->dupe && state->passed &&
              state->processed && state->done);
  EXPECT_EQ(state->processed_size, 43);
  EXPECT_EQ(state->processed_crc, "0000ABCE");
  EXPECT_EQ(state->links.at("9:999/1.0").tic_path, "/out/with blank/QZ1.TIC");
  EXPECT_TRUE(state->links.at("9:999/1.0").queued && state->links.at("9:999/1.0").sent);

  dir.Write("TOSS.JNL", contents.substr(0, contents.find("SENT")) + "SENT 9:999/1.0");
  EXPECT_FALSE(TossJournal::Read(path)->links.at("9:999/1.0").sent);
  EXPECT_FALSE(TossJournal::Read(path)->done);
}

}  // namespace
}  // namespace tessera::toss
