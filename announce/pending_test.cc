// pending_test.cc -- a failed post keeps its files owed to that definition alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "announce/announce.h"
#include "announce/announce_test_support.h"
#include "announce/pending_store.h"

namespace tessera::announce {
namespace {

using Lines = std::vector<std::string>;

// Runs the whole announcement against a recording host that can be told to fail, then looks at the
// posts, the log, the list and the files left on disk. Each test begins with two definitions, ECHO
// as echomail and NET as netmail, so that one can fail while the other succeeds. A second run
// shows what the store handed over. The last test reads a handwritten list without the fixture.
class PendingTest : public testing::AnnounceFixture {
 protected:
  PendingTest() {
    AddDefinition(3, "ECHO");
    AddDefinition(1, "NET", "*", "2:5020/1");
    // Sorting by file name makes the expected item order independent of the order in which the
    // directory lists the TICs.
    setup_.announce_sort = const_cast<char*>("FILE");
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  std::string List() const { return testing::TempDir::Read(dir_ / "ANNOUNCE/PENDING/PENDING.LST"); }
  void RunAgain() {
    // Clearing the failures lets the next run succeed, and clearing the posts leaves just that
    // run's posts to count.
    host_.posts.clear();
    host_.failures.clear();
    Announce(setup_, host_);
  }
};

TEST_F(PendingTest, AFailedPostIsPostedNextTimeToThatDefinitionOnly) {
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  KeepTic("2.TIC", "FILES", "TWO.ZIP");
  host_.failures["ECHO"] = 2;
  Announce(setup_, host_);
  // The host records the failed post too, so both definitions show up here.
  ASSERT_EQ(host_.posts.size(), 2u);
  EXPECT_TRUE(log_.Has("!Cannot post message. Error #2")) << log_.All();
  EXPECT_TRUE(log_.Has("!Announcement to ECHO kept for the next run (2 files)"));
  EXPECT_FALSE(Exists("ANNOUNCE/1.TIC"));
  EXPECT_TRUE(Exists("ANNOUNCE/PENDING/1.TIC"));
  EXPECT_TRUE(Exists("ANNOUNCE/PENDING/2.TIC"));
  EXPECT_EQ(List(),
            "; Announcements whose post failed: the next ANNOUNCE posts them to these "
            "definitions.\r\nDEFINITION 3 ECHO 2:5020/999.0 *\r\nTIC 1.TIC\r\nTIC 2.TIC\r\n");

  // ECHO now gets the two held files and this new one, while NET, which has posted the first two,
  // gets the new one alone.
  KeepTic("3.TIC", "FILES", "THREE.ZIP");
  RunAgain();
  ASSERT_EQ(host_.posts.size(), 2u) << log_.All();
  EXPECT_EQ(host_.posts[0].directory, "ECHO");
  EXPECT_EQ(ItemLines(0), (Lines{"FILES ONE.ZIP 0 ", "FILES THREE.ZIP 0 ", "FILES TWO.ZIP 0 "}));
  EXPECT_EQ(host_.posts[1].directory, "NET");
  EXPECT_EQ(ItemLines(1), (Lines{"FILES THREE.ZIP 0 "}));
  // The count covers both sources: two held TICs and one new.
  EXPECT_TRUE(log_.Has("*Found 3 tic files for announce")) << log_.All();
  EXPECT_TRUE(log_.Has("*2 of them held since a post failed"));
  EXPECT_FALSE(Exists("ANNOUNCE/3.TIC"));
  EXPECT_FALSE(Exists("ANNOUNCE/PENDING"));
}

TEST_F(PendingTest, FailingAgainKeepsBothTheHeldAndTheNewFilesOfTheSameName) {
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  host_.failures["NET"] = 3;
  Announce(setup_, host_);
  KeepTic("1.TIC", "FILES", "ANOTHER.ZIP");
  // The failures are left in place, so NET fails a second time and must keep the old and the new
  // file.
  host_.posts.clear();
  Announce(setup_, host_);
  ASSERT_EQ(host_.posts.size(), 2u);
  EXPECT_EQ(ItemLines(1), (Lines{"FILES ANOTHER.ZIP 0 ", "FILES ONE.ZIP 0 "}));
  // The newcomer is renamed because 1.TIC is taken. It is listed first since the list follows the
  // sorted TICs, and ANOTHER.ZIP sorts before ONE.ZIP.
  EXPECT_EQ(List(),
            "; Announcements whose post failed: the next ANNOUNCE posts them to these "
            "definitions.\r\nDEFINITION 1 NET 2:5020/999.0 * 2:5020/1.0\r\nTIC 00000001.TIC\r\n"
            "TIC 1.TIC\r\n");
  RunAgain();
  // ECHO has posted both files and nothing new has come in, so it gets no message at all.
  ASSERT_EQ(host_.posts.size(), 1u);
  EXPECT_EQ(host_.posts[0].directory, "NET");
  EXPECT_EQ(ItemLines(0), (Lines{"FILES ANOTHER.ZIP 0 ", "FILES ONE.ZIP 0 "}));
  EXPECT_FALSE(Exists("ANNOUNCE/PENDING"));
}

TEST_F(PendingTest, FilesHeldForADefinitionNoLongerConfiguredAreDropped) {
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  host_.failures["ECHO"] = 2;
  Announce(setup_, host_);
  auto* echo = static_cast<TsAnnounce*>(support::ListItem(setup_.announces, 0));
  // The base format is part of the definition text, so the listed "3 ECHO ..." no longer matches
  // the configured "1 ECHO ...".
  echo->base_format = 1;  // another definition now
  RunAgain();
  EXPECT_TRUE(host_.posts.empty());
  EXPECT_TRUE(
      log_.Has("!Announcements held for a definition no longer configured dropped (1 "
               "files): 3 ECHO 2:5020/999.0 *"))
      << log_.All();
  EXPECT_FALSE(Exists("ANNOUNCE/PENDING"));
}

TEST_F(PendingTest, IdenticalDefinitionsOweTheirFilesApart) {
  // This repeats the fixture's first definition exactly; the suffix #2 in the list keeps the two
  // apart.
  AddDefinition(3, "ECHO");
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  host_.failures["ECHO"] = 2;  // both ECHO definitions fail
  Announce(setup_, host_);
  EXPECT_NE(List().find("DEFINITION 3 ECHO 2:5020/999.0 * #2\r\nTIC 1.TIC\r\n"), std::string::npos)
      << List();
  RunAgain();
  EXPECT_EQ(host_.posts.size(), 2u);  // each ECHO definition once, NET not again
  EXPECT_FALSE(Exists("ANNOUNCE/PENDING"));
}

TEST_F(PendingTest, WithoutAStoreTheFilesOfAFailedPostStayToBeAnnouncedAnew) {
  // A plain file under the store's name keeps the directory from being made, so the list cannot be
  // written.
  dir_.Write("ANNOUNCE/PENDING", "a file where the store would be");
  KeepTic("1.TIC", "FILES", "ONE.ZIP");
  KeepTic("2.TIC", "FILES", "TWO.ZIP");
  host_.failures["ECHO"] = 2;
  Announce(setup_, host_);
  bool logged = false;
  for (const std::string& line : log_.lines()) {
    // The system's error text stands in the middle of the line and varies, so just the start and
    // the end are compared.
    logged =
        logged || (line.starts_with("!Unable write " + (dir_ / "ANNOUNCE/PENDING/PENDING.LST")) &&
                   line.ends_with("the announcements not posted are announced anew next time"));
  }
  EXPECT_TRUE(logged) << log_.All();
  EXPECT_TRUE(Exists("ANNOUNCE/1.TIC"));
  EXPECT_TRUE(Exists("ANNOUNCE/2.TIC"));
}

TEST(PendingStoreTest, LoadReadsEachHeldFileOnceWithItsDefinitions) {
  support::testing::TempDir dir;
  // ORPHAN.TIC comes before any definition and ../ESCAPE.TIC is no plain file name, so two files
  // remain of the four named.
  dir.Write("PENDING/PENDING.LST",
            "; comment\r\nTIC ORPHAN.TIC\r\nDEFINITION 3 A 1:2/3.0 *\r\nTIC 1.TIC\r\nTIC 2.TIC\r\n"
            "DEFINITION 1 B 1:2/3.0 * 1:2/4.0\r\nTIC 2.TIC\r\nTIC ../ESCAPE.TIC\r\nTIC 1.TIC\r\n");
  const std::vector<HeldTic> held = PendingStore(dir.path()).Load();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].name, "1.TIC");
  EXPECT_EQ(held[0].owed, (Lines{"3 A 1:2/3.0 *", "1 B 1:2/3.0 * 1:2/4.0"}));
  EXPECT_EQ(held[1].name, "2.TIC");
  // The definitions keep the order of the list, although the second one names 2.TIC before 1.TIC.
  EXPECT_EQ(held[1].owed, (Lines{"3 A 1:2/3.0 *", "1 B 1:2/3.0 * 1:2/4.0"}));
}

}  // namespace
}  // namespace tessera::announce
