// distribute_test.cc -- the dupe trapper, the outbound check and the sending to links.
#include "toss/distribute.h"

#include <gtest/gtest.h>

#include "support/address.h"
#include "support/list.h"
#include "support/paths.h"
#include "toss/toss_pipeline_test_support.h"

namespace tessera::toss {
namespace {

using testing::Address;
using testing::PipelineFixture;

// Checks the dupe trapper, the outbound check and the sending against a fake host that records its
// calls as text. The fixture stores a file, makes a TIC from 9:999/58 for it and takes a snapshot
// of the echo; tests alter these and then call TrapDupes alone or Send, which runs the whole of
// Distribute. Results are read from the host's calls, the log, the counters and the journal file.
// This helper prints the slots still in use, leaving out those with zone 0.
std::vector<std::string> Slots(const LinkTable& links) {
  std::vector<std::string> used;
  for (const TsStoredAddress& slot : links) {
    if (slot.zone != 0) used.push_back(support::PrintAddress(slot));
  }
  return used;
}

class DistributeTest : public PipelineFixture {
 protected:
  DistributeTest() : run_(setup_, host_), journal_(dir_ / "TOSS.JNL") {
    dir_.Write("FIDO/FILE.ZIP", "hello");
    tic_ = testing::MakeTic("FILE.ZIP", "FIDO.FILES", testing::CrcOf("hello"), "9:999/58");
    // The length of "hello", the content stored above.
    tic_->size = 5;
    snapshot_ = TakeSnapshot(*fido_);
  }

  // Appends to the TIC's present list, so the tests give it a new one first.
  void SeenBy(std::initializer_list<const char*> addresses) {
    for (const char* address : addresses) {
      support::ListAppend(tic_->seen_by, support::NewAddress(Address(address)));
    }
  }
  // The result and the directories are dropped; tests look at the effects instead.
  void Send() {
    std::vector<std::string> directories;
    Distribute(run_, journal_, *tic_, &snapshot_, &directories);
  }

  TossRun run_;
  TossJournal journal_;
  TicPtr tic_;
  FileechoSnapshot snapshot_;
};

TEST_F(DistributeTest, TheSenderAndTheOriginNeverGetTheFileBack) {
  tic_->origin = ReplaceAddress(tic_->origin, Address("9:999/1"));
  // The sender and the origin are removed without counting, as neither is in the seen-by list.
  EXPECT_EQ(TrapDupes(*tic_, &snapshot_.links), 0);
  EXPECT_EQ(Slots(snapshot_.links), std::vector<std::string>{"9:999/59.0"});
  EXPECT_TRUE(log_.Has("DTrapped: 0 dupe links")) << log_.All();
  EXPECT_TRUE(log_.Has("+Dupe Trapper started."));
  EXPECT_TRUE(log_.Has("+Dupe Trapper stopped."));
}

TEST_F(DistributeTest, SeenByLinksAreDupeLinksButTheSender) {
  tic_->seen_by = support::NewList();
  SeenBy({"9:999/58", "9:999/1", "9:999/59", "9:999/99"});
  // Of the four addresses, 9:999/58 is the sender and isn't counted, and 9:999/99 matches no slot,
  // which leaves two.
  EXPECT_EQ(TrapDupes(*tic_, &snapshot_.links), 2);
  EXPECT_TRUE(Slots(snapshot_.links).empty());
  EXPECT_TRUE(log_.Has("!Detected dupe link (9:999/1.0)")) << log_.All();
  EXPECT_TRUE(log_.Has("!Detected dupe link (9:999/59.0)")) << log_.All();
  EXPECT_FALSE(log_.Has("!Detected dupe link (9:999/58.0)")) << log_.All();
  EXPECT_TRUE(log_.Has("DTrapped: 2 dupe links")) << log_.All();
  // The snapshot is empty by now, so the second pass has nobody to send to.
  Send();
  EXPECT_TRUE(host_.Calls("N ").empty());
  EXPECT_EQ(run_.status.counters().exports, 0);
}

TEST_F(DistributeTest, EachLinkGetsTheFileThenItsTicInSlotOrder) {
  Subscribe(fido_, "-9:999/60");  // paused: no file, but a Seenby line
  // The fixture's snapshot was taken before this subscription and has to be renewed to include it.
  snapshot_ = TakeSnapshot(*fido_);
  tic_->seen_by = support::NewList();
  SeenBy({"9:999/58"});
  Send();
  const std::string file = dir_ / "FIDO/FILE.ZIP";
  std::vector<std::string> queued;
  for (const std::string& call : host_.calls) {
    // Thirteen characters hold "N 9:999/59.0 " exactly, while "N 9:999/1.0 " has twelve and so
    // takes in the first character of the path, which is added to the expected text as root.
    if (call.starts_with("N ") || call.starts_with("K ")) queued.push_back(call.substr(0, 13));
  }
  const std::string root = dir_.path().substr(0, 1);  // the paths' first character
  EXPECT_EQ(queued, (std::vector<std::string>{"N 9:999/1.0 " + root, "K 9:999/1.0 " + root,
                                              "N 9:999/59.0 ", "K 9:999/59.0 "}));
  EXPECT_EQ(host_.Calls("N ")[0], "N 9:999/1.0 " + file);
  const std::string tic_path = host_.Calls("K ")[1].substr(std::string("K 9:999/59.0 ").size());
  EXPECT_TRUE(tic_path.starts_with(support::JoinPath(outbound_, "QZ"))) << tic_path;
  const std::string written = testing::TempDir::Read(tic_path);
  EXPECT_NE(written.find("\r\nDestination 9:999/59.0, \r\n"), std::string::npos) << written;
  // The TIC's own seen-by address comes first, then the snapshot's links in slot order, with the
  // paused one among them.
  EXPECT_NE(written.find("\r\nSeenby 9:999/58\r\nSeenby 9:999/1\r\nSeenby 9:999/59\r\n"
                         "Seenby 9:999/60\r\nPw \r\n"),
            std::string::npos)
      << written;
  // The paused link is passed over before the counter is raised.
  EXPECT_EQ(run_.status.counters().exports, 2);
  EXPECT_TRUE(log_.Has("*Send to 9:999/1.0")) << log_.All();
  EXPECT_TRUE(log_.Has("*Send to 9:999/59.0")) << log_.All();
  EXPECT_EQ(host_.Calls("hook toss_updatescreen").size(), 2u);
  EXPECT_EQ(host_.Calls("dir ").size(), 2u);
}

TEST_F(DistributeTest, ALinkWithoutNodeIsCountedButGetsNothing) {
  Subscribe(fido_, "9:999/70");
  snapshot_ = TakeSnapshot(*fido_);
  Send();
  EXPECT_TRUE(log_.Has("*Send to 9:999/70.0")) << log_.All();
  // The count goes up before the link record is looked up, so three exports stand against two
  // queued files.
  EXPECT_EQ(run_.status.counters().exports, 3);
  EXPECT_EQ(host_.Calls("N ").size(), 2u);
}

TEST_F(DistributeTest, ReceiveOnlyModeSendsNothing) {
  host_.receive_only = true;
  Send();
  EXPECT_TRUE(log_.Has("*Receive only mailer mode. Files don't send!")) << log_.All();
  EXPECT_TRUE(host_.Calls("N ").empty());
  // The mode was on already, so the outbound check returns before it could switch.
  EXPECT_TRUE(host_.Calls("receive-only").empty());
}

TEST_F(DistributeTest, TooLittleOutboundSpaceSwitchesToReceiveOnlyMode) {
  setup_.max_free_outbound = 100;
  // Exactly at the limit still counts as too little; the second half of the test shows that 101 is
  // enough.
  host_.free_kilobytes = 100;
  Send();
  EXPECT_TRUE(log_.Has("!Error! Too small free space for outbound! Switched to receive-only mode!"))
      << log_.All();
  EXPECT_EQ(host_.Calls("receive-only").size(), 1u);
  EXPECT_TRUE(host_.Calls("N ").empty());
  host_.free_kilobytes = 101;
  // The first Send left the host in receive-only mode, which would stop the second one whatever
  // the free space.
  host_.receive_only = false;
  Send();
  EXPECT_EQ(host_.Calls("N ").size(), 2u);
}

TEST_F(DistributeTest, ATicThatCannotBeWrittenIsNotQueued) {
  // Without a directory the writer fails, but the files were queued before it was tried.
  host_.tic_directory.clear();
  Send();
  EXPECT_EQ(host_.Calls("N ").size(), 2u);
  EXPECT_TRUE(host_.Calls("K ").empty());
}

TEST_F(DistributeTest, TheJournalSaysWhatEachLinkStillMisses) {
  JournalState head;
  head.tic_name = "GOOD.TIC";
  head.file = "FILE.ZIP";
  head.destination = dir_ / "FIDO/FILE.ZIP";
  journal_.Begin(head);
  journal_.Queued("9:999/1.0");
  // This text breaks off without a line end, so it is taken as incomplete: the file is erased and
  // a new TIC written.
  journal_.TicName("9:999/1.0", dir_.Write("OUT/QZHALF.TIC", "Area FIDO.FILES\r\nFile FIL"));
  journal_.Queued("9:999/59.0");
  // Ends with a "Pw" line and its line end, so this TIC is queued under its old path.
  journal_.TicName("9:999/59.0", dir_.Write("OUT/QZWHOLE.TIC", "Area X\r\nPw \r\n"));
  journal_.Queued("9:999/58.0");  // the sender, trapped
  Send();
  // The journal has both files as queued, so only the TICs are missing.
  EXPECT_TRUE(host_.Calls("N ").empty());
  const std::vector<std::string> tics = host_.Calls("K ");
  ASSERT_EQ(tics.size(), 2u);
  EXPECT_FALSE(Exists("OUT/QZHALF.TIC"));
  EXPECT_TRUE(tics[0].starts_with("K 9:999/1.0 " + support::JoinPath(outbound_, "QZ"))) << tics[0];
  EXPECT_NE(tics[0], "K 9:999/1.0 " + support::JoinPath(outbound_, "QZHALF.TIC"));
  EXPECT_EQ(tics[1], "K 9:999/59.0 " + support::JoinPath(outbound_, "QZWHOLE.TIC"));
  // Read back from disk, which shows that the progress reached the file and not just the object.
  const std::optional<JournalState> read = TossJournal::Read(dir_ / "TOSS.JNL");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->links.at("9:999/1.0").sent);
  // Twelve is the length of "K 9:999/1.0 "; the rest is the path of the rewritten TIC, which has
  // replaced the half-written one in the journal.
  EXPECT_EQ(read->links.at("9:999/1.0").tic_path, tics[0].substr(12));
  EXPECT_TRUE(read->links.at("9:999/59.0").sent);

  host_.calls.clear();
  Send();  // everything sent: nothing more
  EXPECT_TRUE(host_.Calls("N ").empty());
  EXPECT_TRUE(host_.Calls("K ").empty());
  journal_.Finish();
}

}  // namespace
}  // namespace tessera::toss
